/*
 * Resets, extends, reads and writes the whole layout: background, font and the list of widgets.
 * read checks the root's application and version attributes before clearing anything, so a
 * rejected file leaves the current layout as it was. It then reads the children, counting controls
 * and states against the display's limits.
 */
#include "YDisplayConfig.h"

#include "YElementReader.h"

#include <QXmlStreamWriter>

void YDisplayConfig::clear()
{
    m_background = YBackgroundConfig();
    m_font = YFontConfig();
    clearWidgets();
}

YWidgetConfig &YDisplayConfig::addWidget(const QRect &geometry, const QString &name)
{
    // An empty name becomes a translated default; uniqueName, given the " %1" pattern, makes it
    // unique, and the widget returned is the stored one, not the local copy.
    const QString base = name.isEmpty() ? tr("New widget", "Default widget name") : name;
    YWidgetConfig config(m_widgets.uniqueName(base, QStringLiteral(" %1")));
    config.setGeometry(geometry);
    return widget(setWidget(config));
}

bool YDisplayConfig::read(QXmlStreamReader &reader)
{
    YElementReader element(reader, QStringLiteral("yemra"));
    const QString application = QStringLiteral("application");
    if (!element.isGiven(application))
        return element.raiseMissing(application);
    // The application name is matched case-insensitively, the version exactly.
    if (element.value(application).toLower() != QLatin1String("yemradisplay"))
        return element.raiseInvalidApplication(element.value(application));
    const QString version = QStringLiteral("version");
    if (!element.isGiven(version))
        return element.raiseMissing(version);
    if (element.value(version) != QLatin1String("1.0"))
        return element.raiseUnreadableVersion(element.value(version));
    clear();

    int states = 0;
    const auto tooLarge = [&reader] {
        reader.raiseError(tr("Error at line #%1: the layout holds more than %2 controls or %3 states, more than the "
                             "display can hold",
                             "Error messages")
                              .arg(reader.lineNumber())
                              .arg(MaxControls)
                              .arg(MaxStates));
        return false;
    };
    const auto readBox = [this, &reader, &states, &tooLarge] {
        // Controls are counted before reading, so a box beyond MaxControls is never parsed; states
        // are checked after, since a box's count is known only once it is read.
        if (m_widgets.count() >= MaxControls)
            return tooLarge();
        if (!m_widgets.appendRead(reader))
            return false;
        states += m_widgets.last().stateCount();
        // Within the limit this gives true; otherwise tooLarge raises the reader error that makes
        // the whole read fail.
        return states <= MaxStates || tooLarge();
    };
    return element.readChildren({{"background", [this, &reader] { return m_background.read(reader); }},
                                 {"font", [this, &reader] { return m_font.read(reader); }},
                                 {"box", readBox}});
}

bool YDisplayConfig::save(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QStringLiteral("yemra"));
    writer.writeAttribute(QStringLiteral("application"), QStringLiteral("YemraDisplay"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    m_background.save(writer);
    m_font.save(writer);
    // Widgets are written in list order, after background and font.
    for (int i = 0; i < m_widgets.count(); ++i)
        m_widgets.at(i).save(writer);
    writer.writeEndElement();
    return true;
}
