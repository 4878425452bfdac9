/*
 * Edits the dialog's own copy of a background through up to three tabs: colour with opacity,
 * picture, and border. The constructor copies the config, sets up each requested tab and removes
 * the others. Each setup fills the widgets from the copy first and connects their signals
 * afterwards. From then on every slot writes its change into m_config at once, and colours always
 * take their alpha from the opacity spin box through withAlpha. The picture tab's chooser lists
 * the formats QImageReader supports, and a chosen file is stored as a static picture or a
 * reference file depending on its content.
 */
#include "YBackgroundSelectDialog.h"
#include "ui_BackgroundDialog.h"

#include "YColorField.h"
#include "YLayoutFiles.h"
#include "YPrompter.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>

// Shared by every instance and kept for the process's lifetime; 0 opens the first remaining tab.
int YBackgroundSelectDialog::s_lastTab = 0;

namespace {

// Uses the same context as the QT_TRANSLATE_NOOP3 entries below, so the strings marked there are
// found at run time.
QString translated(const char *text, const char *comment)
{
    return QCoreApplication::translate("BackgroundDialog", text, comment);
}

// One row of the format table; the lowercase format name is the lookup key for pictureFilters.
struct FormatLabel
{
    // Compared against the lowercased name QImageReader reports.
    const char *format;
    struct
    {
        // A null source means the format gets no filter entry of its own, though its pattern still
        // joins the "all supported" entry.
        const char *source;
        const char *comment;
    } label;
    // Starts with a space because it is appended directly after the translated label.
    const char *patterns;
};

// jpeg and tiff share the entries of jpg and tif.
const FormatLabel formatLabels[] = {
    {"bmp", QT_TRANSLATE_NOOP3("BackgroundDialog", "Windows Bitmap", "Select picture dialog BMP filter"), " (*.bmp)"},
    {"gif", QT_TRANSLATE_NOOP3("BackgroundDialog", "Graphic Interchange Format", "Select picture dialog GIF filter"),
     " (*.gif)"},
    {"jpg",
     QT_TRANSLATE_NOOP3("BackgroundDialog", "Joint Photographic Experts Group", "Select picture dialog JP(E)G filter"),
     " (*.jpg *.jpeg)"},
    {"jpeg", {nullptr, nullptr}, nullptr},
    {"mng",
     QT_TRANSLATE_NOOP3("BackgroundDialog", "Multiple-image Network Graphics", "Select picture dialog MNG filter"),
     " (*.mng)"},
    {"pbm", QT_TRANSLATE_NOOP3("BackgroundDialog", "Portable Bitmap", "Select picture dialog PBM filter"), " (*.pbm)"},
    {"pgm", QT_TRANSLATE_NOOP3("BackgroundDialog", "Portable Graymap", "Select picture dialog PGM filter"), " (*.pgm)"},
    {"png", QT_TRANSLATE_NOOP3("BackgroundDialog", "Portable Network Graphics", "Select picture dialog PNG filter"),
     " (*.png)"},
    {"ppm", QT_TRANSLATE_NOOP3("BackgroundDialog", "Portable Pixmap", "Select picture dialog PPM filter"), " (*.ppm)"},
    {"svg", QT_TRANSLATE_NOOP3("BackgroundDialog", "Scalable Vector Graphics", "Select picture dialog SVG filter"),
     " (*.svg)"},
    {"tif", QT_TRANSLATE_NOOP3("BackgroundDialog", "Tagged Image File Format", "Select picture dialog TIF(F) filter"),
     " (*.tif *.tiff)"},
    {"tiff", {nullptr, nullptr}, nullptr},
    {"xbm", QT_TRANSLATE_NOOP3("BackgroundDialog", "X11 Bitmap", "Select picture dialog XBM filter"), " (*.xbm)"},
    {"xpm", QT_TRANSLATE_NOOP3("BackgroundDialog", "X11 Pixmap", "Select picture dialog XPM filter"), " (*.xpm)"},
};

} // namespace

YBackgroundSelectDialog::YBackgroundSelectDialog(const YBackgroundConfig &background, QWidget *parent, bool colorTab,
                                                 bool pictureTab, bool borderTab)
    : QDialog(parent)
    , m_ui(new Ui_BackgroundDialog)
{
    // Must run before any tab setup, since every setup and removal below uses the widgets it
    // creates.
    m_ui->setupUi(this);
    // The copy is what every slot edits; the caller sees changes only by reading config().
    m_config = background;

    // The index is looked up at each removal because removing a tab shifts the indices of the tabs
    // after it.
    if (colorTab)
        setUpColorTab();
    else
        m_ui->tabWidget->removeTab(m_ui->tabWidget->indexOf(m_ui->tabColor));
    if (pictureTab)
        setUpPictureTab();
    else
        m_ui->tabWidget->removeTab(m_ui->tabWidget->indexOf(m_ui->tabPicture));
    if (borderTab)
        setUpBorderTab();
    else
        m_ui->tabWidget->removeTab(m_ui->tabWidget->indexOf(m_ui->tabBorder));

    // The remembered index is clamped, and the clamped value is what stays.
    if (s_lastTab >= m_ui->tabWidget->count())
        s_lastTab = m_ui->tabWidget->count() - 1;
    m_ui->tabWidget->setCurrentIndex(s_lastTab);
    // Connected only after the remembered tab is restored, so only the user's later switches
    // update s_lastTab.
    connect(m_ui->tabWidget, &QTabWidget::currentChanged, this, &YBackgroundSelectDialog::tabChanged);
}

YBackgroundSelectDialog::~YBackgroundSelectDialog() = default;

void YBackgroundSelectDialog::setUpColorTab()
{
    const QColor colour = m_config.color();
    // The opacity is set before colorSelected runs, because withAlpha reads it: a stored alpha of
    // 128 stays 128 instead of taking the spin box's default.
    m_ui->spinBoxAlpha->setValue(colour.alpha());
    m_ui->horizontalSliderAlpha->setValue(colour.alpha());
    YColorField::fitWidth(m_ui->lineEditRGB);
    YColorField::fill(m_ui->colorpicker, colour, translated("Current", "Current color name"));
    // An invalid colour is not pushed through colorSelected, so the config keeps it and the text
    // field keeps its initial text.
    if (colour.isValid())
        colorSelected(colour);
    // Connected after the initial values are set, so loading them does not run alphaChanged or the
    // other slots.
    connect(m_ui->colorpicker, &YColorPicker::colorChanged, this, &YBackgroundSelectDialog::colorSelected);
    connect(m_ui->lineEditRGB, &QLineEdit::textEdited, this, &YBackgroundSelectDialog::colorChanged);
    connect(m_ui->spinBoxAlpha, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &YBackgroundSelectDialog::alphaChanged);
}

void YBackgroundSelectDialog::setUpPictureTab()
{
    const YImageConfig &image = m_config.image();
    m_ui->lineEditDirectory->setText(image.path());
    // Any other type, such as None, leaves the checkbox unchecked.
    m_ui->checkBoxEnable->setChecked(image.type() == YImageConfig::Static || image.type() == YImageConfig::Reference);
    m_ui->radioButtonReference->setChecked(image.type() == YImageConfig::Reference);
    // Static is preselected for every type but Reference, so ticking the checkbox later always
    // finds one radio button on.
    m_ui->radioButtonStatic->setChecked(image.type() != YImageConfig::Reference);
    m_ui->radioButtonTile->setChecked(image.layout() == YImageConfig::Tiled);
    m_ui->radioButtonStretch->setChecked(image.layout() == YImageConfig::Scaled);
    // Any layout other than Tiled or Scaled shows as Centered.
    m_ui->radioButtonCenter->setChecked(image.layout() != YImageConfig::Tiled
                                        && image.layout() != YImageConfig::Scaled);

    // The casts give the initializer list a single element type.
    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(m_ui->checkBoxEnable), static_cast<QAbstractButton *>(m_ui->radioButtonStatic),
          static_cast<QAbstractButton *>(m_ui->radioButtonReference)})
        connect(button, &QAbstractButton::toggled, this, &YBackgroundSelectDialog::fileTypeChanged);
    for (QRadioButton *button : {m_ui->radioButtonCenter, m_ui->radioButtonTile, m_ui->radioButtonStretch})
        connect(button, &QAbstractButton::toggled, this, &YBackgroundSelectDialog::fileLayoutChanged);
    connect(m_ui->pushButtonBrowse, &QPushButton::pressed, this, &YBackgroundSelectDialog::selectFile);
    // textChanged also fires on setText, so a path set by takeFile reaches fileChanged as well.
    connect(m_ui->lineEditDirectory, &QLineEdit::textChanged, this, &YBackgroundSelectDialog::fileChanged);
}

void YBackgroundSelectDialog::setUpBorderTab()
{
    const QColor colour = m_config.border().color();
    YColorField::fitWidth(m_ui->lineEditBorderRGB);
    YColorField::fill(m_ui->colorpickerBorderRGB, colour, translated("Current", "Current color name"));
    // A valid border colour goes through borderColorSelected, which also sets the field's text and
    // the chosen flag.
    if (colour.isValid()) {
        borderColorSelected(colour);
    } else {
        // Without a border the picker shows the colour of the field, which a
        // width alone then gives the border.
        m_ui->colorpickerBorderRGB->setCurrentColor(
            YColorField::parse(m_ui->lineEditBorderRGB->text(), YColorField::Strict));
    }
    // Reassigned after the branch so that a missing colour leaves the flag false even though
    // borderColorSelected would set it.
    m_borderColourChosen = colour.isValid();
    // Set before widthChanged is connected, so loading the width cannot replace the stored colour.
    m_ui->spinBoxWidth->setValue(m_config.border().width());
    connect(m_ui->colorpickerBorderRGB, &YColorPicker::colorChanged, this,
            &YBackgroundSelectDialog::borderColorSelected);
    connect(m_ui->lineEditBorderRGB, &QLineEdit::textEdited, this, &YBackgroundSelectDialog::borderColorChanged);
    connect(m_ui->spinBoxWidth, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &YBackgroundSelectDialog::widthChanged);
}

// Keeps the RGB and replaces only the alpha: red (255,0,0,255) with opacity 100 becomes
// (255,0,0,100).
QColor YBackgroundSelectDialog::withAlpha(const QColor &colour) const
{
    QColor result = colour;
    result.setAlpha(m_ui->spinBoxAlpha->value());
    return result;
}

// Runs for picker choices and once during setup; it writes both the text field and the config.
void YBackgroundSelectDialog::colorSelected(const QColor &colour)
{
    m_ui->lineEditRGB->setText(YColorField::text(colour));
    m_config.setColor(withAlpha(colour));
}

// Connected to textEdited, which fires only on typing, so the setText in colorSelected does not
// loop back here.
void YBackgroundSelectDialog::colorChanged(const QString &text)
{
    const QColor colour = YColorField::take(m_ui->colorpicker, text, YColorField::Strict);
    // Partial or malformed text is not valid under Strict parsing and leaves the config as it was.
    if (colour.isValid())
        m_config.setColor(withAlpha(colour));
}

void YBackgroundSelectDialog::alphaChanged(int alpha)
{
    // The picker's colour is stored again first, so the result follows the picker rather than the
    // previously stored colour.
    colorSelected(m_ui->colorpicker->currentColor());
    QColor colour = m_config.color();
    colour.setAlpha(alpha);
    m_config.setColor(colour);
}

// The border keeps the alpha of the opacity field here; assigning the value
// later gives it the background's alpha again.
void YBackgroundSelectDialog::borderColorSelected(const QColor &colour)
{
    m_ui->lineEditBorderRGB->setText(YColorField::text(colour));
    // The existing width is kept; only the colour and its alpha change.
    m_config.border() = YBorderConfig(withAlpha(colour), m_config.border().width());
    // From now on widthChanged keeps this colour instead of taking the picker's.
    m_borderColourChosen = true;
}

void YBackgroundSelectDialog::borderColorChanged(const QString &text)
{
    const QColor colour = YColorField::take(m_ui->colorpickerBorderRGB, text, YColorField::Strict);
    // Invalid text changes neither the border nor the chosen flag.
    if (colour.isValid()) {
        m_config.border() = YBorderConfig(withAlpha(colour), m_config.border().width());
        m_borderColourChosen = true;
    }
}

// Until a colour is chosen, a width takes the colour the tab shows, and a
// width of 0 leaves no border.
void YBackgroundSelectDialog::widthChanged(int width)
{
    if (width < 0) {
        // setValue(0) re-enters this slot with 0 and does the same update, so the outcome matches
        // a direct 0.
        m_ui->spinBoxWidth->setValue(0);
        width = 0;
    }
    QColor colour = m_config.border().color();
    // Example: with no chosen colour, width 2 takes the picker's colour at the current opacity,
    // while width 0 gives an invalid colour; a chosen colour is kept even at width 0.
    if (!m_borderColourChosen)
        colour = width > 0 ? withAlpha(m_ui->colorpickerBorderRGB->currentColor()) : QColor();
    m_config.border() = YBorderConfig(colour, width);
}

void YBackgroundSelectDialog::fileChanged(const QString &path)
{
    m_config.image().setPath(path);
    // Toggling the checkbox runs fileTypeChanged, so an empty path turns the type into None and a
    // new path re-enables it.
    m_ui->checkBoxEnable->setChecked(!path.isEmpty());
}

// Switching radios emits toggled twice, once for each button, and each call reads the final widget
// state. If the checkbox is on but neither radio is checked, the type is left unchanged.
void YBackgroundSelectDialog::fileTypeChanged()
{
    if (!m_ui->checkBoxEnable->isChecked())
        m_config.image().setType(YImageConfig::None);
    else if (m_ui->radioButtonStatic->isChecked())
        m_config.image().setType(YImageConfig::Static);
    else if (m_ui->radioButtonReference->isChecked())
        m_config.image().setType(YImageConfig::Reference);
}

void YBackgroundSelectDialog::fileLayoutChanged()
{
    if (m_ui->radioButtonCenter->isChecked())
        m_config.image().setLayout(YImageConfig::Centered);
    else if (m_ui->radioButtonTile->isChecked())
        m_config.image().setLayout(YImageConfig::Tiled);
    else if (m_ui->radioButtonStretch->isChecked())
        m_config.image().setLayout(YImageConfig::Scaled);
}

void YBackgroundSelectDialog::filterChanged(const QString &filter)
{
    // Compared with the same translated string pictureFilters appended, so the match holds in any
    // language.
    if (filter == referenceFilter())
        m_ui->radioButtonReference->setChecked(true);
    else
        m_ui->radioButtonStatic->setChecked(true);
}

void YBackgroundSelectDialog::tabChanged(int index)
{
    s_lastTab = index;
}

// Shared by the filter list and filterChanged, which must produce identical strings.
QString YBackgroundSelectDialog::referenceFilter()
{
    return translated("Reference file", "Select picture dialog filter") + QLatin1String(" (*)");
}

// Example: formats {"png","JPEG","webp"} give the all-formats entry "(*.png *.JPEG *.webp)", then
// the PNG label with " (*.png)". "JPEG" matches the null-label jpeg row and adds nothing. Unknown
// "webp" gives "webp (*.webp)". The reference filter comes last.
QStringList YBackgroundSelectDialog::pictureFilters(const QList<QByteArray> &formats)
{
    QStringList patterns;
    QStringList filters;
    for (const QByteArray &format : formats) {
        const QString name = QString::fromLatin1(format);
        // The pattern keeps the name's case as reported; only the table lookup uses lowercase.
        patterns << QLatin1String("*.") + name;
        const QByteArray lower = format.toLower();
        const auto known = std::find_if(std::begin(formatLabels), std::end(formatLabels),
                                        [&](const FormatLabel &entry) { return lower == entry.format; });
        if (known == std::end(formatLabels))
            filters << name + QLatin1String(" (*.") + name + QLatin1Char(')');
        else if (known->label.source)
            filters << translated(known->label.source, known->label.comment) + QLatin1String(known->patterns);
    }
    filters.prepend(translated("All supported image formats", "Select picture dialog filter") + QLatin1String(" (")
                    + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    filters.append(referenceFilter());
    return filters;
}

void YBackgroundSelectDialog::selectFile()
{
    // The chooser starts in the located file's directory and preselects its name, if there is one.
    const QFileInfo current(YLayoutFiles::locate(m_config.image().path()));
    QFileDialog dialog(this, translated("Select picture", "Select picture dialog"), current.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!current.fileName().isEmpty())
        dialog.selectFile(current.fileName());
    // Setting the filters emits no filterSelected, since filterChanged is connected only
    // afterwards.
    dialog.setNameFilters(pictureFilters(QImageReader::supportedImageFormats()));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    connect(&dialog, &QFileDialog::filterSelected, this, &YBackgroundSelectDialog::filterChanged);
    // Any result other than Accepted leaves the path and type untouched.
    if (YPrompter::instance()->exec(&dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        showError(translated("No file selected!", "Error dialog contents 4"));
        return;
    }
    takeFile(files.first());
}

// A chosen file is checked in order; a readable picture is a static picture
// and anything else readable a reference file.
void YBackgroundSelectDialog::takeFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        showError(translated("%1 does not exist!", "Error dialog contents 3").arg(path));
        return;
    }
    if (!info.isFile()) {
        showError(translated("%1 is not a file!", "Error dialog contents 2").arg(path));
        return;
    }
    if (!info.isReadable()) {
        showError(translated("%1 is not readable!", "Error dialog contents 1").arg(path));
        return;
    }

    QImageReader reader(path);
    // The format is taken from the content, not the file name, so a picture with a wrong extension
    // still counts as a picture.
    reader.setDecideFormatFromContent(true);
    // canRead checks only the header, while read decodes the image; a file whose header passes but
    // fails to decode is treated as a reference file.
    const bool picture = reader.canRead() && !reader.read().isNull();
    if (picture)
        m_ui->radioButtonStatic->setChecked(true);
    else
        m_ui->radioButtonReference->setChecked(true);
    // The path is stored relative to the layout; through textChanged, fileChanged saves it and
    // ticks the enable checkbox.
    m_ui->lineEditDirectory->setText(YLayoutFiles::relative(path));
}

void YBackgroundSelectDialog::showError(const QString &text)
{
    // Close is both the only button and the default.
    YPrompter::instance()->critical(this, translated("Error reading file", "Error dialog title"), text,
                                    QMessageBox::Close, QMessageBox::Close);
}
