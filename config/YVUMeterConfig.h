#ifndef YVUMETERCONFIG_H
#define YVUMETERCONFIG_H

#include "YBackgroundConfig.h"

class QXmlStreamReader;
class QXmlStreamWriter;

// A two-channel VU meter: how levels are shown, where they come from, the
// calibration of the level range, and the mapping from levels to decibels and
// from decibels to a position along the meter (0 at the max end, 1 at the min
// end). Every result of that mapping is finite, whatever the calibration.
class YVUMeterConfig
{
public:
    enum Type { None = 0, Logarithmic = 1, Linear = 2 };
    // The input scale takes the values Logarithmic and Linear of the display scale.
    using Input = Type;
    enum Style { Analog = 0, Digital = 1, Led = 2, Block = 3 };
    enum Orientation { Horizontal = 0, Vertical = 1 };
    enum Channel { Right = 0, Left = 1, Stereo = 2 };

    // What a level at or below the silence point of a logarithmic input maps
    // to, and the floor of every decibel value.
    static constexpr double SilenceDb = -1000.0;

    YVUMeterConfig(int type = None, int input = Linear, int style = Block, int ledSize = 4, int orientation = Vertical,
                   int channel = Left, bool relief = true, int fontSize = -1, int graduation = -1);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    int input() const { return m_input; }
    void setInput(int input) { m_input = input; }
    int style() const { return m_style; }
    void setStyle(int style) { m_style = style; }
    int ledSize() const { return m_ledSize; }
    void setLedSize(int size) { m_ledSize = size; }
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation; }
    int channel() const { return m_channel; }
    void setChannel(int channel) { m_channel = channel; }
    bool relief() const { return m_relief; }
    void setRelief(bool relief) { m_relief = relief; }
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size; }
    int graduation() const { return m_graduation; }
    void setGraduation(int graduation) { m_graduation = graduation; }
    int ydmInput1() const { return m_ydmInput1; }
    void setYdmInput1(int input) { m_ydmInput1 = input; }
    int ydmInput2() const { return m_ydmInput2; }
    void setYdmInput2(int input) { m_ydmInput2 = input; }
    int min() const { return m_min; }
    void setMin(int level) { m_min = level; }
    int half() const { return m_half; }
    void setHalf(int level) { m_half = level; }
    int zero() const { return m_zero; }
    void setZero(int level) { m_zero = level; }
    int max() const { return m_max; }
    void setMax(int level) { m_max = level; }
    bool mute() const { return m_mute; }
    void setMute(bool mute) { m_mute = mute; }
    bool overload() const { return m_overload; }
    void setOverload(bool overload) { m_overload = overload; }
    YBackgroundConfig &background() { return m_background; }
    const YBackgroundConfig &background() const { return m_background; }
    void setBackground(const YBackgroundConfig &background) { m_background = background; }

    bool operator==(const YVUMeterConfig &other) const;
    bool operator!=(const YVUMeterConfig &other) const { return !(*this == other); }

    double logScale(double level) const;
    double levelToScale(double level) const;
    double scaleToRatio(double db) const;
    double ratioToScale(double ratio) const;
    double levelToRatio(double level) const;

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    int m_type;
    int m_input;
    int m_style;
    int m_ledSize;
    int m_orientation;
    int m_channel;
    bool m_relief;
    int m_fontSize;
    int m_graduation;
    int m_ydmInput1 = -1;
    int m_ydmInput2 = -1;
    int m_min = -10000;
    int m_half = -5000;
    int m_zero = 0;
    int m_max = 0;
    bool m_mute = false;
    bool m_overload = false;
    YBackgroundConfig m_background;
};

#endif
