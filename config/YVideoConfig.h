#ifndef YVIDEOCONFIG_H
#define YVIDEOCONFIG_H

#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

// Makes a state a video: the file or URL, directly or through a reference
// file, its aspect, cropping and loop count. The "video" element of the
// layout file.
class YVideoConfig
{
public:
    enum Type { None = 0, Static = 1, Reference = 2 };
    enum Aspect { Auto = 0, Widget = 1, Ratio4x3 = 2, Ratio16x9 = 3 };

    explicit YVideoConfig(int type = None, int aspect = Auto, bool crop = false, int loop = 0);

    int type() const { return m_type; }
    int aspect() const { return m_aspect; }
    bool crop() const { return m_crop; }
    int loop() const { return m_loop; }
    const QString &url() const { return m_url; }
    void setType(int type) { m_type = type; }
    void setAspect(int aspect) { m_aspect = aspect; }
    void setCrop(bool crop) { m_crop = crop; }
    void setLoop(int loop) { m_loop = loop; }
    void setUrl(const QString &url) { m_url = url; }

    bool operator==(const YVideoConfig &other) const;
    bool operator!=(const YVideoConfig &other) const { return !(*this == other); }

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    int m_type;
    int m_aspect;
    bool m_crop;
    int m_loop;
    QString m_url;
};

#endif // YVIDEOCONFIG_H
