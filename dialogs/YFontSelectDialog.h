#ifndef YFONTSELECTDIALOG_H
#define YFONTSELECTDIALOG_H

#include "YFontConfig.h"

#include <QDialog>
#include <QFont>
#include <memory>

class Ui_FontSelectDialog;
class YStateConfig;

// Edits a copy of a font, shown on a sample text; OK without a change gives
// the font back as it was given. With a state given, the preview writes the
// edited font into that state (its own font, or its timer's font) and
// repaints the parent; every way of closing the dialog puts the state's font
// back, and the opener applies config() itself.
class YFontSelectDialog : public QDialog
{
    Q_OBJECT

public:
    // state may be null: there is no preview then.
    YFontSelectDialog(const YFontConfig &font, YStateConfig *state, bool timer, QWidget *parent);
    ~YFontSelectDialog() override;

    const YFontConfig &config() const { return m_font; }

public slots:
    void somethingChanged();
    void weightForced(int index);
    void stretchForced(int index);
    void preview(bool on);
    void accept() override;
    void reject() override;

private slots:
    void familyChanged(const QFont &font);

private:
    void showSample();
    YFontConfig &target();
    // Puts the state's font back when the preview is on.
    void endPreview();
    void repaintParent();

    std::unique_ptr<Ui_FontSelectDialog> m_ui;
    YStateConfig *m_state;
    bool m_timer;
    YFontConfig m_font;
    YFontConfig m_saved;
    // The configured family stays until the user picks another: the combo
    // box shows a substitute for a family that is not installed.
    QString m_family;
};

#endif // YFONTSELECTDIALOG_H
