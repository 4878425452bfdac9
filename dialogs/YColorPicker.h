#ifndef YCOLORPICKER_H
#define YCOLORPICKER_H

#include <QColor>
#include <QPushButton>

class ColorPickerPopup;

// The colour chooser of the configuration dialogs: a checkable button that
// shows the current colour and its name, and opens a grid of named colours
// below itself while it is checked.
class YColorPicker : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool colorDialog READ colorDialog WRITE setColorDialog)

public:
    // columns -1 lays the grid out as a square; the three-dot cell exists
    // when the colour dialog is enabled here.
    explicit YColorPicker(QWidget *parent = nullptr, int columns = -1, bool enableColorDialog = true);

    void insertColor(const QColor &colour, const QString &text, int index = -1);
    void standardColors();
    QColor currentColor() const { return m_current; }

    bool colorDialog() const { return m_colorDialog; }
    void setColorDialog(bool enabled) { m_colorDialog = enabled; }

public slots:
    void setCurrentColor(const QColor &colour);

signals:
    void colorChanged(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void buttonPressed(bool toggled);
    void popupClosed();

private:
    ColorPickerPopup *m_popup;
    QColor m_current = Qt::black;
    bool m_colorDialog;
    bool m_dirty = true;
    bool m_firstInserted = false;
};

#endif // YCOLORPICKER_H
