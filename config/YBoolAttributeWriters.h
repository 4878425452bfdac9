#ifndef YBOOLATTRIBUTEWRITERS_H
#define YBOOLATTRIBUTEWRITERS_H

#include <QString>

class QXmlStreamWriter;

// Yes/no attributes that the layout file writes whatever their value.

// "true" or "false".
void writeTrueFalseAttribute(QXmlStreamWriter &writer, const QString &name, bool flag);

// "yes" or "no".
void writeYesNoAttribute(QXmlStreamWriter &writer, const QString &name, bool flag);

#endif
