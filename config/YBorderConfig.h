#ifndef YBORDERCONFIG_H
#define YBORDERCONFIG_H

#include <QColor>

class QXmlStreamReader;
class QXmlStreamWriter;

// The frame of a background: the "border" element of the layout file. An
// invalid colour means that there is no border.
class YBorderConfig
{
public:
    YBorderConfig() = default;
    YBorderConfig(const QColor &colour, int width);

    const QColor &color() const { return m_colour; }
    int width() const { return m_width; }

    bool operator==(const YBorderConfig &other) const;
    bool operator!=(const YBorderConfig &other) const { return !(*this == other); }

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    // The background keeps the border's alpha in line with its own, at the
    // colour's full precision.
    friend class YBackgroundConfig;
    void matchAlpha(const QColor &colour);

    QColor m_colour;
    int m_width = 0;
};

#endif // YBORDERCONFIG_H
