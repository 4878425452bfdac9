/*
 * Edits a copy of a video's settings: the file, whether it is taken as a static file or a
 * reference, the aspect, cropping and looping. The constructor fills the widgets from the given
 * value and then connects them, so each later change writes one field into m_config. The browse
 * button opens a file dialog whose name filters come from the MIME types the Phonon backend
 * reports; each type is labelled through a fixed table or from the type's own name. Choosing a
 * filter there switches the type buttons. A readable file that is chosen is written into the path
 * edit, whose change stores the URL.
 */
#include "YVideoSelectDialog.h"
#include "ui_VideoDialog.h"

#include "YFileChooser.h"
#include "YLayoutFiles.h"
#include "YPrompter.h"

#include <phonon/BackendCapabilities>

#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

// Translation comment for the format texts built in code; it repeats the comment that the table
// entries give literally.
const char *const formatComment = "Video dialog format";

// Every text here is looked up in the "VideoDialog" context, the same one the table entries are
// marked with.
QString translated(const char *text, const char *comment)
{
    return QCoreApplication::translate("VideoDialog", text, comment);
}

// QT_TRANSLATE_NOOP3 expands to a {source, comment} pair, which initialises the nested label, so
// each label is marked for translation and translated later through translated().
struct MimeLabel
{
    const char *mimeType;
    struct
    {
        const char *source;
        const char *comment;
    } label;
    const char *patterns;
};

// Patterns shared by the four MPEG types below.
const char *const mpegPatterns = "*.mpg *.mpe *.m1v *.m2v *.mpeg *.mp1v *.mp2v *.mpg2 *.mpv2";

// Several MIME types share one label and pattern list, and videoFilters adds such identical
// filters only once.
const MimeLabel mimeLabels[] = {
    {"image/gif", QT_TRANSLATE_NOOP3("VideoDialog", "Animated GIF", "Video dialog format"), "*.gif"},
    {"image/x-png", QT_TRANSLATE_NOOP3("VideoDialog", "Animated PNG", "Video dialog format"), "*.png *.mng"},
    {"image/png", QT_TRANSLATE_NOOP3("VideoDialog", "Animated PNG", "Video dialog format"), "*.png *.mng"},
    {"image/x-mng", QT_TRANSLATE_NOOP3("VideoDialog", "Animated PNG", "Video dialog format"), "*.png *.mng"},
    {"image/mng", QT_TRANSLATE_NOOP3("VideoDialog", "Animated PNG", "Video dialog format"), "*.png *.mng"},
    {"video/3gpp", QT_TRANSLATE_NOOP3("VideoDialog", "3GPP Media", "Video dialog format"), "*.3gp *.3gpp"},
    {"video/3gpp2", QT_TRANSLATE_NOOP3("VideoDialog", "3GPP2 Media", "Video dialog format"), "*.3g2 *.3gp2"},
    {"video/divx", QT_TRANSLATE_NOOP3("VideoDialog", "DivX Video", "Video dialog format"), "*.dvx *.divx"},
    {"video/flc", QT_TRANSLATE_NOOP3("VideoDialog", "AutoDesk Animator", "Video dialog format"), "*.flc *.fli"},
    {"video/quicktime", QT_TRANSLATE_NOOP3("VideoDialog", "QuickTime movie", "Video dialog format"),
     "*.mov *.qt *.movie"},
    {"video/x-theora", QT_TRANSLATE_NOOP3("VideoDialog", "Theora", "Video dialog format"), "*.ogg *.ogm *.ogv *.mkv"},
    {"video/x-dv", QT_TRANSLATE_NOOP3("VideoDialog", "Digital Video", "Video dialog format"), "*.dv"},
    {"video/x-ivf", QT_TRANSLATE_NOOP3("VideoDialog", "Indeo Video", "Video dialog format"), "*.ivf"},
    {"video/x-m4v", QT_TRANSLATE_NOOP3("VideoDialog", "MPEG 4 Video", "Video dialog format"), "*.m4v *.mp4 *.m4e"},
    {"video/x-mp4", QT_TRANSLATE_NOOP3("VideoDialog", "MPEG 4 Video", "Video dialog format"), "*.m4v *.mp4 *.m4e"},
    {"video/mp4", QT_TRANSLATE_NOOP3("VideoDialog", "MPEG 4 Video", "Video dialog format"), "*.m4v *.mp4 *.m4e"},
    {"video/x-mpeg", QT_TRANSLATE_NOOP3("VideoDialog", "MPEG Video", "Video dialog format"), mpegPatterns},
    {"video/x-mpeg2a", QT_TRANSLATE_NOOP3("VideoDialog", "MPEG Video", "Video dialog format"), mpegPatterns},
    {"video/mpg", QT_TRANSLATE_NOOP3("VideoDialog", "MPEG Video", "Video dialog format"), mpegPatterns},
    {"video/mpeg", QT_TRANSLATE_NOOP3("VideoDialog", "MPEG Video", "Video dialog format"), mpegPatterns},
    {"video/x-ms-asf", QT_TRANSLATE_NOOP3("VideoDialog", "Microsoft ASF", "Video dialog format"), "*.asf"},
    {"video/x-ms-asf-plugin", QT_TRANSLATE_NOOP3("VideoDialog", "Microsoft ASF", "Video dialog format"), "*.asf"},
    {"video/avi", QT_TRANSLATE_NOOP3("VideoDialog", "Video for Windows", "Video dialog format"), "*.avi *.vfw"},
    {"video/msvideo", QT_TRANSLATE_NOOP3("VideoDialog", "Video for Windows", "Video dialog format"), "*.avi *.vfw"},
    {"video/x-msvideo", QT_TRANSLATE_NOOP3("VideoDialog", "Video for Windows", "Video dialog format"), "*.avi *.vfw"},
    {"video/x-ms-wm", QT_TRANSLATE_NOOP3("VideoDialog", "Windows Media", "Video dialog format"), "*.wmx *.wmv *.wm"},
    {"video/x-ms-wmv", QT_TRANSLATE_NOOP3("VideoDialog", "Windows Media", "Video dialog format"), "*.wmx *.wmv *.wm"},
    {"video/x-ms-wmx", QT_TRANSLATE_NOOP3("VideoDialog", "Windows Media", "Video dialog format"), "*.wmx *.wmv *.wm"},
    {"video/x-ms-wvx", QT_TRANSLATE_NOOP3("VideoDialog", "Windows Media Redirector", "Video dialog format"), "*.wvx"},
};

// Joins label and patterns into one table value, and labelPatterns splits the value at it again.
const QString entrySeparator = QStringLiteral(" : ");

// Lower-case MIME type to "label : patterns"; the labels are translated the
// first time the table is needed.
const QHash<QString, QString> &mimeTable()
{
    // Built on the first call only, after which the table is never empty; the keys are written in
    // lower case, so lookups lower-case the type.
    static QHash<QString, QString> table;
    if (table.isEmpty()) {
        for (const MimeLabel &entry : mimeLabels) {
            const QString label = translated(entry.label.source, entry.label.comment);
            table.insert(QLatin1String(entry.mimeType), label + entrySeparator + QLatin1String(entry.patterns));
        }
    }
    return table;
}

// A name with its first character upper-cased and the rest lower-cased.
QString capitalised(const QString &name)
{
    // For example "matroska" gives "Matroska", and an empty name stays empty.
    return name.left(1).toUpper() + name.mid(1).toLower();
}

// The label and the patterns of a MIME type; false for a type to leave out.
bool labelPatterns(const QString &mimeType, QString *label, QString *patterns)
{
    const QHash<QString, QString> &table = mimeTable();
    // Lookup ignores case, so "VIDEO/MP4" finds the "video/mp4" row.
    const auto known = table.constFind(mimeType.toLower());
    if (known != table.constEnd()) {
        // For example "MPEG 4 Video : *.m4v *.mp4 *.m4e" splits into the label "MPEG 4 Video" and
        // the patterns "*.m4v *.mp4 *.m4e".
        const int separator = known->indexOf(entrySeparator);
        *label = known->left(separator).trimmed();
        *patterns = known->mid(separator + entrySeparator.size()).trimmed();
        return true;
    }
    static const QLatin1String video("video/");
    // A type missing from the table is kept only when it is a video type, so an audio type the
    // backend reports is left out.
    if (!mimeType.startsWith(video, Qt::CaseInsensitive))
        return false;
    // The match is not anchored, so "x-" is found anywhere. "video/x-matroska" gives the name
    // "matroska", the label "Matroska" and the pattern "*.matroska", while "video/webm" has no
    // match and takes "webm", the part after the prefix.
    static const QRegularExpression extension(QStringLiteral("x-(.*)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = extension.match(mimeType);
    const QString name = match.hasMatch() ? match.captured(1) : mimeType.mid(video.size());
    *label = capitalised(name);
    *patterns = QLatin1String("*.") + name.toLower();
    return true;
}

} // namespace

YVideoSelectDialog::YVideoSelectDialog(const YVideoConfig &config, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_VideoDialog)
{
    m_ui->setupUi(this);
    m_config = config;

    m_ui->lineEditDirectory->setText(config.url());
    // Any other type is stored as Static, so the copy differs from the given value even if nothing
    // is touched.
    if (config.type() != YVideoConfig::Static && config.type() != YVideoConfig::Reference)
        m_config.setType(YVideoConfig::Static);
    m_ui->radioButtonStatic->setChecked(m_config.type() == YVideoConfig::Static);
    m_ui->radioButtonReference->setChecked(m_config.type() == YVideoConfig::Reference);

    // An unlisted aspect checks the Auto button, but the copy keeps that aspect until one of the
    // buttons is toggled.
    switch (config.aspect()) {
    case YVideoConfig::Widget:
        m_ui->radioButtonControl->setChecked(true);
        break;
    case YVideoConfig::Ratio4x3:
        m_ui->radioButton43->setChecked(true);
        break;
    case YVideoConfig::Ratio16x9:
        m_ui->radioButton169->setChecked(true);
        break;
    default:
        m_ui->radioButtonAuto->setChecked(true);
        break;
    }
    m_ui->checkBoxCrop->setChecked(config.crop());
    m_ui->spinBoxLoop->setValue(config.loop());

    // Connections come after the widgets are filled, so setting them above calls no slot.
    connect(m_ui->lineEditDirectory, &QLineEdit::textChanged, this, &YVideoSelectDialog::fileChanged);
    connect(m_ui->pushButtonBrowse, &QPushButton::pressed, this, &YVideoSelectDialog::selectFile);
    // toggled fires for the button losing the check as well as the one taking it; the slots read
    // which button is checked, so both calls store the same value.
    for (QRadioButton *button : {m_ui->radioButtonStatic, m_ui->radioButtonReference})
        connect(button, &QRadioButton::toggled, this, &YVideoSelectDialog::fileTypeChanged);
    for (QRadioButton *button :
         {m_ui->radioButtonAuto, m_ui->radioButtonControl, m_ui->radioButton43, m_ui->radioButton169})
        connect(button, &QRadioButton::toggled, this, &YVideoSelectDialog::fileAspectChanged);
    connect(m_ui->checkBoxCrop, &QCheckBox::stateChanged, this, &YVideoSelectDialog::cropChanged);
    connect(m_ui->spinBoxLoop, QOverload<int>::of(&QSpinBox::valueChanged), this, &YVideoSelectDialog::loopChanged);
}

YVideoSelectDialog::~YVideoSelectDialog() = default;

void YVideoSelectDialog::fileChanged(const QString &text)
{
    m_config.setUrl(text);
}

void YVideoSelectDialog::fileTypeChanged()
{
    if (m_ui->radioButtonStatic->isChecked())
        m_config.setType(YVideoConfig::Static);
    else if (m_ui->radioButtonReference->isChecked())
        m_config.setType(YVideoConfig::Reference);
}

void YVideoSelectDialog::fileAspectChanged()
{
    if (m_ui->radioButtonAuto->isChecked())
        m_config.setAspect(YVideoConfig::Auto);
    else if (m_ui->radioButtonControl->isChecked())
        m_config.setAspect(YVideoConfig::Widget);
    else if (m_ui->radioButton43->isChecked())
        m_config.setAspect(YVideoConfig::Ratio4x3);
    else if (m_ui->radioButton169->isChecked())
        m_config.setAspect(YVideoConfig::Ratio16x9);
}

void YVideoSelectDialog::cropChanged()
{
    m_config.setCrop(m_ui->checkBoxCrop->isChecked());
}

void YVideoSelectDialog::loopChanged(int loop)
{
    // setValue(0) emits valueChanged again and re-enters this slot with 0, and both passes store
    // 0. For example -3 is shown and stored as 0.
    if (loop < 0) {
        m_ui->spinBoxLoop->setValue(0);
        loop = 0;
    }
    m_config.setLoop(loop);
}

void YVideoSelectDialog::filterChanged(const QString &filter)
{
    if (filter == referenceFilter())
        m_ui->radioButtonReference->setChecked(true);
    else
        m_ui->radioButtonStatic->setChecked(true);
}

QString YVideoSelectDialog::referenceFilter()
{
    // The pattern (*) matches every file, so any file can be chosen as a reference.
    return translated("Reference file", formatComment) + QLatin1String(" (*)");
}

QStringList YVideoSelectDialog::videoFilters(const QStringList &mimeTypes)
{
    // patterns gathers every single pattern of all kept types, while filters holds one entry per
    // distinct label and pattern list.
    QStringList patterns;
    QStringList filters;
    for (const QString &mimeType : mimeTypes) {
        QString label;
        QString typePatterns;
        if (!labelPatterns(mimeType, &label, &typePatterns))
            continue;
        // SkipEmptyParts keeps a doubled space from adding an empty pattern.
        patterns << typePatterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString filter = label + QLatin1String(" (") + typePatterns + QLatin1Char(')');
        if (!filters.contains(filter))
            filters << filter;
    }
    // For example video/mp4 and video/x-m4v both add *.m4v *.mp4 *.m4e, and the combined list
    // keeps each pattern once, sorted.
    patterns.removeDuplicates();
    patterns.sort();
    // With no usable type the list holds only the reference filter; otherwise the combined filter
    // comes first and is the one the file dialog starts on.
    if (!patterns.isEmpty())
        filters.prepend(translated("All supported video formats", formatComment) + QLatin1String(" (")
                        + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    filters << referenceFilter();
    return filters;
}

void YVideoSelectDialog::selectFile()
{
    QFileDialog dialog(this, translated("Select video file", formatComment));
    YFileChooser::setUp(dialog, m_config.url());
    dialog.setNameFilters(videoFilters(Phonon::BackendCapabilities::availableMimeTypes()));
    // Selecting a filter switches the type buttons at once, and through their toggled slot the
    // copy too, even if the file dialog is then cancelled.
    connect(&dialog, &QFileDialog::filterSelected, this, &YVideoSelectDialog::filterChanged);
    if (YPrompter::instance()->exec(&dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    // An accepted dialog with no selected file is reported rather than taken.
    if (files.isEmpty()) {
        showError(translated("No file selected!", "Error dialog contents"));
        return;
    }
    const QString path = files.first();
    const QFileInfo info(path);
    // The checks run in order, so only the first failure is reported, and the path edit keeps its
    // text.
    if (!info.exists())
        showError(translated("%1 does not exist!", "Error dialog contents").arg(path));
    else if (!info.isFile())
        showError(translated("%1 is not a file!", "Error dialog contents").arg(path));
    else if (!info.isReadable())
        showError(translated("%1 is not readable!", "Error dialog contents").arg(path));
    else
        m_ui->lineEditDirectory->setText(YLayoutFiles::relative(info.filePath()));
}

void YVideoSelectDialog::showError(const QString &text)
{
    // Close is the only button and also the default.
    YPrompter::instance()->critical(this, translated("Error reading file", "Error dialog title"), text,
                                    QMessageBox::Close, QMessageBox::Close);
}
