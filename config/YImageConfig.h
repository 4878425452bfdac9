#ifndef YIMAGECONFIG_H
#define YIMAGECONFIG_H

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

// Where a background's picture comes from and how it is laid out: the
// "image" element of the layout file.
class YImageConfig
{
public:
    enum Type { None = 0, Static = 1, Reference = 2 };
    enum Layout { Centered = 0, Tiled = 1, Scaled = 2 };

    explicit YImageConfig(int type = None, int layout = Centered);

    int type() const { return m_type; }
    int layout() const { return m_layout; }
    const QString &path() const { return m_path; }
    void setType(int type) { m_type = type; }
    void setLayout(int layout) { m_layout = layout; }
    void setPath(const QString &path) { m_path = path; }

    bool operator==(const YImageConfig &other) const;
    bool operator!=(const YImageConfig &other) const { return !(*this == other); }

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    int m_type;
    int m_layout;
    QString m_path;
};

#endif // YIMAGECONFIG_H
