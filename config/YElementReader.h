#ifndef YELEMENTREADER_H
#define YELEMENTREADER_H

#include "YAttributeParsers.h"

#include <QColor>
#include <QCoreApplication>
#include <QString>
#include <QXmlStreamReader>

#include <functional>
#include <initializer_list>

// The reading protocol every element of the layout file follows: attributes
// first (an empty value counts as absent), errors raised on the stream reader
// with the file's own messages, then the children by name, unknown ones skipped.
class YElementReader
{
    Q_DECLARE_TR_FUNCTIONS(YElementReader)

public:
    enum Presence { Optional, Required };
    enum OnInvalid { RaiseError, IgnoreValue };

    struct Child
    {
        const char *name; // lower case
        std::function<bool()> read;
    };

    // reader stands on the start tag of the element named element (as the file
    // format writes it).
    YElementReader(QXmlStreamReader &reader, const QString &element);

    QXmlStreamReader &reader() const { return m_reader; }
    const QString &element() const { return m_element; }

    // Present and not empty.
    bool isGiven(const QString &attribute) const;
    // Present, even when empty.
    bool exists(const QString &attribute) const;
    QString value(const QString &attribute) const;

    // Each raises its error on the stream reader and returns false.
    bool raiseMissing(const QString &attribute);
    bool raiseInvalid(const QString &attribute, const QString &value);
    bool raiseInvalidApplication(const QString &value);
    bool raiseUnreadableVersion(const QString &value);
    bool raiseInvalidContent(const QString &text);

    // Each leaves the field unchanged when the attribute is not given (a
    // missing-attribute error when it is required) and returns false once an
    // error was raised.
    bool readString(const QString &attribute, QString *field, Presence presence = Optional);
    // Required by existence alone: an empty value is taken.
    bool readExistingString(const QString &attribute, QString *field);
    bool readInt(const QString &attribute, int *field, Presence presence = Optional, OnInvalid onInvalid = RaiseError);
    bool readUInt(const QString &attribute, int *field, Presence presence = Optional, OnInvalid onInvalid = RaiseError);
    bool readColor(const QString &attribute, QColor *field, Presence presence = Optional);
    bool readKeyword(const QString &attribute, const YKeywordTable &table, int *field, Presence presence = Optional);
    bool readFlag(const QString &attribute, bool *field, Presence presence = Optional);
    bool readEnabled(const QString &attribute, bool *field);
    bool readSwitch(const QString &attribute, bool *field);
    // Sets the field to whether the given value is a truth word; never fails.
    void readTruth(const QString &attribute, bool *field);
    // The element's character content, up to and including its end tag; an
    // element inside it is an XML error.
    bool readContent(QString *field);

    // Reads up to and including the element's end tag, handing each direct
    // child with a known name to its reader, which consumes the child's end
    // tag. Returns false when a child fails or the stream reader has an error.
    bool readChildren(std::initializer_list<Child> children = {});

    // True when the stream reader holds no error.
    bool succeeded() const { return !m_reader.hasError(); }

private:
    bool raise(const QString &message);
    // Hands a given value to parse, which returns whether it could be read;
    // an unreadable value is quoted as quoted() gives it.
    bool readParsed(const QString &attribute, Presence presence, OnInvalid onInvalid,
                    const std::function<bool(const QString &)> &parse, bool quoteLowerCase = false);

    QXmlStreamReader &m_reader;
    QString m_element;
};

#endif // YELEMENTREADER_H
