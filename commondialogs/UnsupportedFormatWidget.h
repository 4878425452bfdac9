#ifndef UNSUPPORTEDFORMATWIDGET_H
#define UNSUPPORTEDFORMATWIDGET_H

#include <QWidget>

namespace Ui {
class UnsupportedFormatWidget;
}

// The page of a format that has nothing to choose.
class UnsupportedFormatWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UnsupportedFormatWidget(QWidget *parent = nullptr);
    ~UnsupportedFormatWidget() override;

private:
    Ui::UnsupportedFormatWidget *form;
};

#endif
