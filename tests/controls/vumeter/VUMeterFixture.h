#ifndef VUMETERFIXTURE_H
#define VUMETERFIXTURE_H

#include "YFakeStateHost.h"
#include "YVUMeterControl.h"

#include <memory>

// A meter state under a recording display control of the given size; the
// control is named "Control", the state "VU".
class MeterFixture
{
public:
    explicit MeterFixture(const YVUMeterConfig &meter, const QSize &size = QSize(400, 100), int border = 0)
    {
        host.resize(size);
        YStateConfig state(QStringLiteral("VU"));
        state.setVUMeter(meter);
        state.background().setColor(QColor(Qt::black));
        if (border > 0)
            state.background().border() = YBorderConfig(QColor(Qt::blue), border);
        widget = new YVUMeterControl(YBackgroundConfig(), state, &host);
    }

    YFakeStateHost host;
    YVUMeterControl *widget;
};

// A meter with the default calibration (min -10000, half -5000, zero 0, max
// 0) on a linear input, so that the min end lies at -12 dB.
inline YVUMeterConfig meterConfig(int orientation, int channel, int style = YVUMeterConfig::Block, bool relief = false,
                                  int fontSize = -1)
{
    YVUMeterConfig meter(YVUMeterConfig::Logarithmic, YVUMeterConfig::Linear, style, 4, orientation, channel, relief,
                         fontSize, -1);
    meter.setYdmInput1(3);
    meter.setYdmInput2(4);
    return meter;
}

#endif
