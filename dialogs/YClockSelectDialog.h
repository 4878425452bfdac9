#ifndef YCLOCKSELECTDIALOG_H
#define YCLOCKSELECTDIALOG_H

#include "YClockConfig.h"

#include <QDialog>
#include <memory>

class Ui_ClockSelectDialog;
class YStateConfig;
class YLooseColorField;
class YStateHost;
class YWidgetConfig;

// Edits a copy of a clock's parts (whether each is drawn, its sizes, colours
// and style) and its time-offset file, with a live preview of the state at a
// reduced scale; of a digital clock, which draws its time as text, only the
// blinking colon. Type, font and format pass through unchanged.
class YClockSelectDialog : public QDialog
{
    Q_OBJECT

public:
    YClockSelectDialog(const YWidgetConfig &control, const YStateConfig &state, QWidget *parent);
    ~YClockSelectDialog() override;

    YClockConfig &config() { return m_config; }
    // The preview's width over the smaller side of the real control.
    double previewRatio() const { return m_ratio; }

private slots:
    void partChanged(int index);
    void colorEdited();
    void borderColorEdited();
    void somethingChanged();
    void browseForOffsetFile();
    void blinkingColonChanged(bool blinking);

private:
    void showOnlyWhatApplies();
    void makePreview(const YWidgetConfig &control, const YStateConfig &state);
    void updatePreview();
    // Enabled states, ranges and units of the widgets for a part type.
    void fitWidgetsTo(int type);
    int currentType() const;
    YPartConfig &currentPart();

    std::unique_ptr<Ui_ClockSelectDialog> m_ui;
    YClockConfig m_config;
    YLooseColorField *m_colourField = nullptr;
    YLooseColorField *m_borderColourField = nullptr;
    YStateHost *m_preview = nullptr;
    double m_ratio = 1.0;
};

#endif // YCLOCKSELECTDIALOG_H
