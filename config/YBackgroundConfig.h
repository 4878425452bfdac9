#ifndef YBACKGROUNDCONFIG_H
#define YBACKGROUNDCONFIG_H

#include "YBorderConfig.h"
#include "YImageConfig.h"

#include <QColor>

class QXmlStreamReader;
class QXmlStreamWriter;

// How an area is filled: a colour whose alpha is the opacity, a picture and a
// border. The "background" element of the layout file.
//
// The border colour's alpha follows the background's: setting the colour or
// the border, copying and assigning re-establish it. Reading sets the fields
// as the file gives them; the rule applies again on the next copy.
class YBackgroundConfig
{
public:
    YBackgroundConfig();
    YBackgroundConfig(const YBackgroundConfig &other);
    YBackgroundConfig &operator=(const YBackgroundConfig &other);

    const QColor &color() const { return m_colour; }
    void setColor(const QColor &colour);
    YImageConfig &image() { return m_image; }
    const YImageConfig &image() const { return m_image; }
    void setImage(const YImageConfig &image) { m_image = image; }
    YBorderConfig &border() { return m_border; }
    const YBorderConfig &border() const { return m_border; }
    void setBorder(const YBorderConfig &border);

    bool operator==(const YBackgroundConfig &other) const;
    bool operator!=(const YBackgroundConfig &other) const { return !(*this == other); }

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    QColor m_colour;
    YImageConfig m_image;
    YBorderConfig m_border;
};

#endif // YBACKGROUNDCONFIG_H
