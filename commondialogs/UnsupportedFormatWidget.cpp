/*
 * Builds the designer form of a page with no choices; the widget owns the form and deletes it.
 */
#include "UnsupportedFormatWidget.h"

#include "ui_UnsupportedFormatWidget.h"

UnsupportedFormatWidget::UnsupportedFormatWidget(QWidget *parent)
    : QWidget(parent)
    , form(new Ui::UnsupportedFormatWidget)
{
    form->setupUi(this);
}

UnsupportedFormatWidget::~UnsupportedFormatWidget()
{
    delete form;
}
