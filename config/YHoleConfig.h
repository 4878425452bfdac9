#ifndef YHOLECONFIG_H
#define YHOLECONFIG_H

class QXmlStreamReader;
class QXmlStreamWriter;

// Makes a state a background hole: a transparent area with only a border.
// The "hole" element of the layout file.
class YHoleConfig
{
public:
    explicit YHoleConfig(bool enabled = false);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    bool read(QXmlStreamReader &reader);
    bool save(QXmlStreamWriter &writer) const;

private:
    bool m_enabled;
};

#endif // YHOLECONFIG_H
