#ifndef YFONTCONFIG_H
#define YFONTCONFIG_H

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

// A font that may be left undefined, in which case its holder uses its
// parent's font. The "font" element of the layout file.
class YFontConfig
{
public:
    // Undefined, with the application font's family and size.
    YFontConfig();

    bool isDefined() const { return m_defined; }
    const QString &name() const { return m_family; }
    int size() const { return m_size; }
    int weight() const { return m_weight; }
    int stretch() const { return m_stretch; }
    bool italic() const { return m_italic; }
    bool underline() const { return m_underline; }
    bool overline() const { return m_overline; }
    bool strikeout() const { return m_strikeout; }

    // Each setter defines the font.
    void setName(const QString &family);
    void setSize(int size);
    void setWeight(int weight);
    void setStretch(int stretch);
    void setItalic(bool italic);
    void setUnderline(bool underline);
    void setOverline(bool overline);
    void setStrikeout(bool strikeout);

    bool operator==(const YFontConfig &other) const;
    bool operator!=(const YFontConfig &other) const { return !(*this == other); }

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    bool m_defined = false;
    QString m_family;
    int m_size = 0;
    int m_weight = 50;
    int m_stretch = 100;
    bool m_italic = false;
    bool m_underline = false;
    bool m_overline = false;
    bool m_strikeout = false;
};

#endif // YFONTCONFIG_H
