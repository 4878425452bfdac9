#ifndef YTEXTFORMAT_H
#define YTEXTFORMAT_H

#include <QString>
#include <QStringList>

class YTextConfig;

// Turning a fetched text into the displayed text: the fetched text is split
// into fields, and a template's "%1" to "%99" take those fields ("%%" is a
// percent sign).
namespace YTextFormat {

// The most characters a text state lays out: far more than any screen shows,
// and little enough that laying it out never holds up the display.
constexpr int MaxShownLength = 64 * 1024;

// The text cut to MaxShownLength characters (never inside a surrogate pair);
// cut tells whether anything was left out.
QString bounded(const QString &text, bool *cut);

// Split at every separator (empty fields kept; one field when the separator is
// empty), then, when asked, every field again at each line break.
QStringList splitFields(const QString &text, const QString &separator, bool lineBreaks);

// The template with every "%n" and "%%" replaced in a single pass: what a
// field brings in is never substituted again. A number beyond the fields gives
// nothing; "%0" stays as it is.
QString substitute(const QString &templ, const QStringList &fields);

// The text a configuration shows for a fetched text: nothing for no source,
// the literal for a typed text, and for a file or reference the fetched text
// (less one final line break) itself (empty template) or the template filled
// with its fields.
QString fill(const YTextConfig &config, const QString &fetched);

} // namespace YTextFormat

#endif // YTEXTFORMAT_H
