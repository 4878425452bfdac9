#ifndef YVUSELECTDIALOG_H
#define YVUSELECTDIALOG_H

#include "YVUMeterConfig.h"

#include <QDialog>
#include <QPointer>
#include <initializer_list>
#include <memory>

class QAbstractButton;
class QComboBox;
class QIntValidator;
class Ui_VUSelectDialog;
class YVUMeterControl;

// Edits a copy of a VU meter's settings: display, input and calibration.
// With "Preview" checked the copy is shown live on the meter that opened the
// dialog (its parent); the meter's own settings are put back before the
// dialog closes, so the opener always compares against its value from before.
class YVUSelectDialog : public QDialog
{
    Q_OBJECT

public:
    YVUSelectDialog(const YVUMeterConfig &config, QWidget *parent);
    ~YVUSelectDialog() override;

    const YVUMeterConfig &config() const { return m_config; }

public slots:
    // Both end the preview first.
    void accept() override;
    void reject() override;

private slots:
    void slotComputeHalf();
    void slotLEDWidthChanged(int size);
    void slotFontSizeChanged(int index);
    void slotGranularityChanged(int index);
    void slot3DChanged(bool relief);
    void slotYM1Changed(int input);
    void slotYM2Changed(int input);
    void slotMinValueChanged(const QString &text);
    void slotHalfValueChanged(const QString &text);
    void slotZeroValueChanged(const QString &text);
    void slotMaxValueChanged(const QString &text);
    void slotPreview();

private:
    using Setter = void (YVUMeterConfig::*)(int);

    void connectSlots();
    void updatePreview();
    // One exclusive group of radio buttons, each standing for its value of
    // the field the setter writes.
    void groupButtons(std::initializer_list<std::pair<QAbstractButton *, int>> buttons, Setter setter);
    void takeValue(const QString &text, Setter setter);
    static void selectData(QComboBox *combo, int value);
    // The meter the preview is shown on: the parent, when it is a VU-meter
    // state widget whose state has a VU meter.
    YVUMeterControl *previewMeter() const;
    void showOnMeter(YVUMeterControl *meter, const YVUMeterConfig &value);

    std::unique_ptr<Ui_VUSelectDialog> m_ui;
    QIntValidator *m_validator;
    YVUMeterConfig m_config;
    YVUMeterConfig m_saved;
    QPointer<YVUMeterControl> m_previewed;
};

#endif // YVUSELECTDIALOG_H
