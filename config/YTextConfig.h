#ifndef YTEXTCONFIG_H
#define YTEXTCONFIG_H

#include <QColor>
#include <QPoint>
#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

// A text to show: typed in, or taken from a file directly or through a
// reference file; its colour, offset, field splitting, alignment and scrolling.
// The "text" element of the layout file.
class YTextConfig
{
public:
    enum Type { None = 0, Static = 1, File = 2, Reference = 3 };
    enum Scroll { ScrollNone = 0, ScrollLeft = 1, ScrollRight = 2, ScrollUp = 3, ScrollDown = 4 };

    explicit YTextConfig(int type = None);

    int type() const { return m_type; }
    const QColor &color() const { return m_colour; }
    const QPoint &offset() const { return m_offset; }
    const QString &text() const { return m_text; }
    const QString &url() const { return m_url; }
    const QString &separator() const { return m_separator; }
    bool crlf() const { return m_crlf; }
    int alignment() const { return m_alignment; }
    int scroll() const { return m_scroll; }
    // Pixels per second; callers adjust it in place.
    int &speed() { return m_speed; }
    int speed() const { return m_speed; }

    void setType(int type) { m_type = type; }
    void setColor(const QColor &colour) { m_colour = colour; }
    void setOffset(const QPoint &offset) { m_offset = offset; }
    void setText(const QString &text) { m_text = text; }
    void setUrl(const QString &url) { m_url = url; }
    void setSeparator(const QString &separator) { m_separator = separator; }
    void setCrlf(bool crlf) { m_crlf = crlf; }
    void setAlignment(int alignment) { m_alignment = alignment; }
    void setScroll(int scroll) { m_scroll = scroll; }
    void setSpeed(int speed) { m_speed = speed; }

    bool operator==(const YTextConfig &other) const;
    bool operator!=(const YTextConfig &other) const { return !(*this == other); }

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    int m_type;
    QColor m_colour;
    QPoint m_offset;
    QString m_text;
    QString m_url;
    QString m_separator;
    bool m_crlf = false;
    int m_alignment;
    int m_scroll = ScrollNone;
    int m_speed = 0;
};

#endif // YTEXTCONFIG_H
