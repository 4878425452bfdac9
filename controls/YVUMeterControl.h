#ifndef YVUMETERCONTROL_H
#define YVUMETERCONTROL_H

#include "YVirtualControl.h"

#include <QBrush>
#include <QFont>
#include <QPixmap>
#include <QRectF>

// A two-channel level meter over a decibel scale. It has no source of its
// own: every YDM pair whose input is one of its two configured inputs is that
// channel's level. The scale changes only with the size and the calibration,
// so it is drawn once into a cached picture; the bars are drawn on every paint.
class YVUMeterControl : public YVirtualControl
{
    Q_OBJECT

public:
    YVUMeterControl(const YBackgroundConfig &defaultBackground, const YStateConfig &state, YStateHost *parent);
    ~YVUMeterControl() override;

    // Showing with reset puts both levels back to the min end.
    void setActive(bool show, bool reset) override;
    void paintState(QPainter *painter, QPaintEvent *event) override;
    // The base items, a separator and "Change &VUMeter settings".
    void addMenuItems(QMenu *menu, bool canDelete) override;

    // Opens the VU-meter dialog on the state's configuration.
    void changeVUMeter();

    // Lays the meter out for the current inner rectangle and configuration
    // and drops the cached scale (the dialog's preview calls it too).
    void computeGeometry();
    // The cached scale (rebuilt when the size changed) and both bars.
    void renderMeter(QPainter *painter, QPaintEvent *event);
    void drawHorizontalBars(QPainter *painter, QPaintEvent *event);
    void drawVerticalBars(QPainter *painter, QPaintEvent *event);
    // One pass of the scale: pass 0 of 2 is the white relief, the last pass black.
    void drawHorizontalScale(QPainter *painter, int unused, int pass, int passes);
    void drawVerticalScale(QPainter *painter, int unused, int pass, int passes);

    int level1() const { return m_level1; }
    int level2() const { return m_level2; }
    // Null until laid out.
    QRectF meterRect() const { return m_meterRect; }
    QRectF barRect1() const { return m_barRect1; }
    QRectF barRect2() const { return m_barRect2; }
    double labelPointSize() const { return m_labelPointSize; }
    double labelWidth() const { return m_labelWidth; }
    double labelHeight() const { return m_labelHeight; }
    double tickLength() const { return m_tickLength; }
    int labelAlignment() const { return m_labelAlignment; }
    double labelPosition() const { return m_labelPosition; }
    double zeroPosition() const { return m_zeroPosition; }
    const QFont &labelFont() const { return m_labelFont; }
    const QPixmap &scalePicture() const { return m_scalePicture; }
    const QBrush &redBrush() const { return m_redBrush; }
    const QBrush &yellowBrush() const { return m_yellowBrush; }
    const QBrush &greenBrush() const { return m_greenBrush; }

    // The label of a decibel value: one decimal, without ".0".
    static QString dbLabel(double db);
    // The LED segment size of a configured LED size.
    static int ledSegment(int ledSize);
    // The first fixed-pitch, smoothly scalable family ("system" without any
    // fixed-pitch family).
    static QString labelFamily();

public slots:
    bool customMenuTriggered(QAction *pAction) override;
    void ydmTrigger(short nInput, short nValue) override;

private:
    void fitLabels(const QString &family, double widthLimit, double heightLimit);
    void clearLabels();
    void makeBrushes();
    void drawBars(QPainter *painter, bool vertical);
    void drawBar(QPainter *painter, const QRectF &bar, int level, bool second, bool vertical);
    // The scale in steps: the zone bands and base lines, then its marks (the
    // fixed labels, the graduation's ticks and the labels that have room),
    // then the marks drawn.
    struct ScaleAxis;
    struct ScaleSpan;
    struct ScaleMarks;
    void drawScale(QPainter *painter, bool vertical, int pass, int passes);
    void drawZoneBands(QPainter *painter, const ScaleAxis &axis) const;
    void drawBaseLines(QPainter *painter, const ScaleAxis &axis, int pass, int passes) const;
    void addFixedLabels(ScaleMarks *marks, const ScaleAxis &axis) const;
    ScaleSpan labelSpan(const ScaleAxis &axis, double along, int flags, const QString &text) const;
    bool labelsTouch(const ScaleAxis &axis, const ScaleSpan &a, const ScaleSpan &b, int passes) const;
    enum LabelChoice { Shown, NoRoom, HeldBack };
    LabelChoice chooseLabel(const ScaleMarks &marks, const ScaleAxis &axis, double v, double f, double p, int passes,
                            double *below) const;
    void addGraduation(ScaleMarks *marks, const ScaleAxis &axis, int passes) const;
    void drawMarks(QPainter *painter, const ScaleAxis &axis, const ScaleMarks &marks, int pass, int passes) const;
    // Whether the scale has ticks on its near (left channel) and far (right channel) edge.
    bool nearSide() const;
    bool farSide() const;
    void dropLayout();
    // A position ratio that is always finite (the min end otherwise).
    double levelRatio(double level) const;
    double dbRatio(double db) const;

    QRectF m_meterRect;
    int m_level1;
    QRectF m_barRect1;
    int m_level2;
    QRectF m_barRect2;
    double m_labelPointSize = 0;
    double m_tickLength = 0;
    int m_labelAlignment = 0;
    double m_labelPosition = 0;
    double m_zeroPosition = 0;
    double m_labelHeight = 0;
    double m_labelWidth = 0;
    QFont m_labelFont;
    QPixmap m_scalePicture;
    QBrush m_redBrush;
    QBrush m_yellowBrush;
    QBrush m_greenBrush;
};

#endif
