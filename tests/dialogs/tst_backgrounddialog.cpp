/*
 * Checks YBackgroundSelectDialog by building it with a chosen background, working its form widgets
 * by object name, and comparing both the widgets and dialog.config() against expected values. Qt
 * Test data slots feed rows to most checks. The dialog keeps the tab last shown across instances,
 * so rememberTab and rememberedTab set that shared index before a check and read it after one. The
 * Browse button opens its file chooser through a YScriptedPrompter, whose onExec script fills the
 * chooser in place of the user and whose recorded calls show which error box followed. The layout
 * folder used for relative picture paths is global YLayoutFiles state, set and cleared by the test
 * that needs it.
 */
#include "ColorPickerItem.h"
#include "DialogWidgets.h"
#include "YBackgroundSelectDialog.h"
#include "YColorPicker.h"
#include "YLayoutFiles.h"
#include "YScriptedPrompter.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// What typing into a line edit does: new text, then textEdited.
void type(QLineEdit *edit, const QString &text)
{
    // QLineEdit::setText emits textChanged but never textEdited, so the setText call alone would
    // not run a handler that listens only for user edits.
    edit->setText(text);
    // Passes the text as the edit now holds it, not the argument, so the signal carries the same
    // text a real edit would.
    emit edit->textEdited(edit->text());
}

// Tab captures in display order, mnemonic ampersands included, so a dialog built without some tabs
// shows which of them are left and in what order.
QStringList tabTitles(YBackgroundSelectDialog &dialog)
{
    // Ends the run if the form has no widget named tabWidget; every tab check goes through it.
    auto *tabs = child<QTabWidget>(&dialog, "tabWidget");
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// Leaves the remembered tab index at index.
void rememberTab(int index)
{
    // All three tabs are asked for, so any index from 0 to 2 exists here and none is clamped.
    YBackgroundSelectDialog dialog(YBackgroundConfig(), nullptr, true, true, true);
    auto *tabs = child<QTabWidget>(&dialog, "tabWidget");
    // QTabWidget signals only a real change of index, so it switches to some other tab first; the
    // next call is then a change whatever tab the dialog opened on.
    tabs->setCurrentIndex(index == 0 ? 1 : 0);
    // The dialog goes out of scope right after this, so the next dialog built opens on this index.
    tabs->setCurrentIndex(index);
}

// Reads the shared index through a fresh dialog that has all three tabs; no tab is missing, so
// nothing shifts or clamps the value read.
int rememberedTab()
{
    YBackgroundSelectDialog dialog(YBackgroundConfig(), nullptr, true, true, true);
    return child<QTabWidget>(&dialog, "tabWidget")->currentIndex();
}

// Builds a background from the three parts; the image and border default to empty configs, so
// background(c) sets only the colour.
YBackgroundConfig background(const QColor &colour, const YImageConfig &image = YImageConfig(),
                             const YBorderConfig &border = YBorderConfig())
{
    YBackgroundConfig value;
    value.setColor(colour);
    value.setImage(image);
    value.setBorder(border);
    return value;
}

// Type and layout are plain ints, so rows can also pass values outside the known ones, as 7 and 9.
YImageConfig image(int type, int layout, const QString &path)
{
    YImageConfig value(type, layout);
    value.setPath(path);
    return value;
}

} // namespace

// Qt Test runs each private slot as a test; a slot with the _data suffix supplies the rows for the
// slot of the same name without it.
class TstBackgroundDialog : public QObject
{
    Q_OBJECT

private slots:
    // Each row names the tabs asked for, the tab index remembered beforehand, and the titles and
    // index expected. With only colour and picture, a remembered 2 opens on 1, the last tab there;
    // with the border alone it opens on 0.
    void showsTheTabsAskedForOnTheRememberedOne_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("border");
        QTest::addColumn<int>("remembered");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("current");

        // Titles keep the ampersand that marks each tab's keyboard mnemonic.
        const QString c = QStringLiteral("&Color"), p = QStringLiteral("&Picture"), b = QStringLiteral("&Border");
        QTest::newRow("all three, first") << true << true << true << 0 << QStringList{c, p, b} << 0;
        QTest::newRow("all three, last") << true << true << true << 2 << QStringList{c, p, b} << 2;
        QTest::newRow("display: index 2 clamped") << true << true << false << 2 << QStringList{c, p} << 1;
        QTest::newRow("display: index 1") << true << true << false << 1 << QStringList{c, p} << 1;
        QTest::newRow("hole: border alone") << false << false << true << 2 << QStringList{b} << 0;
        QTest::newRow("picture and border") << false << true << true << 1 << QStringList{p, b} << 1;
        // Colour and border give two tabs, so a remembered 2 is shown as index 1, the border tab.
        QTest::newRow("colour and border") << true << false << true << 2 << QStringList{c, b} << 1;
    }
    void showsTheTabsAskedForOnTheRememberedOne()
    {
        QFETCH(bool, colour);
        QFETCH(bool, picture);
        QFETCH(bool, border);
        QFETCH(int, remembered);
        QFETCH(QStringList, titles);
        QFETCH(int, current);

        // Set before the dialog under test is built, since the constructor reads the remembered
        // index.
        rememberTab(remembered);
        {
            // Scoped so that this dialog is destroyed before rememberedTab builds another one.
            YBackgroundSelectDialog dialog(YBackgroundConfig(), nullptr, colour, picture, border);
            QCOMPARE(tabTitles(dialog), titles);
            QCOMPARE(child<QTabWidget>(&dialog, "tabWidget")->currentIndex(), current);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Configure Background"));
        }
        // A clamped index is what the next dialog opens on.
        QCOMPARE(rememberedTab(), current);
    }

    // Each row is an object name, a Qt property name and that property's value as a string; the
    // texts are compared exactly, spelling and markup included.
    void formTextsAreExact_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");

        QTest::newRow("rgb label") << "labelRGB"
                                   << "text"
                                   << "&RGB:";
        QTest::newRow("rgb tip") << "lineEditRGB"
                                 << "toolTip"
                                 << "Background color, in RGB format";
        QTest::newRow("picker tip") << "colorpicker"
                                    << "toolTip"
                                    << "Background color selector";
        QTest::newRow("alpha tip") << "horizontalSliderAlpha"
                                   << "toolTip"
                                   << "Opacity level of the background";
        QTest::newRow("enable tip") << "checkBoxEnable"
                                    << "toolTip"
                                    << "Enable using a background picture";
        QTest::newRow("path tip")
            << "lineEditDirectory"
            << "toolTip"
            << "<html>\n<body>\nPath to the picture or reference file.<br />\n<u>Note 1:</u> it can also be a FTP or "
               "HTTP url (ftp://... or http://...)<br />\n<u>Note 2:</u> the reference file can also hold a FTP or "
               "HTTP url\n</body>\n</html>";
        QTest::newRow("browse tip") << "pushButtonBrowse"
                                    << "toolTip"
                                    << "Click here to browse for the background picture file";
        QTest::newRow("type group") << "groupBoxType"
                                    << "title"
                                    << "File type";
        QTest::newRow("static") << "radioButtonStatic"
                                << "text"
                                << "Static &picture";
        QTest::newRow("reference tip")
            << "radioButtonReference"
            << "toolTip"
            << "The selected file is a reference file to a picture file.\nReference file are text files holding a "
               "single line that is the full pathname to the picture file.";
        QTest::newRow("tile tip") << "radioButtonTile"
                                  << "toolTip"
                                  << "The picture is tiles on the background, without any rescaling";
        QTest::newRow("stretch") << "radioButtonStretch"
                                 << "text"
                                 << "&Stretch";
        QTest::newRow("width tip") << "spinBoxWidth"
                                   << "toolTip"
                                   << "Border width (0-99 pixels)";
        // The maximum is an int property, so the comparison goes through its string form: 99
        // becomes "99".
        QTest::newRow("width range") << "spinBoxWidth"
                                     << "maximum"
                                     << "99";
        QTest::newRow("alpha range") << "spinBoxAlpha"
                                     << "maximum"
                                     << "255";
        QTest::newRow("slider ticks") << "horizontalSliderAlpha"
                                      << "tickInterval"
                                      << "16";
        QTest::newRow("border picker tip") << "colorpickerBorderRGB"
                                           << "toolTip"
                                           << "Border color selector";
    }
    // Looks up any widget by name and reads the property through the Qt meta-object system, so
    // text, toolTip, title, maximum and tickInterval all share one path.
    void formTextsAreExact()
    {
        QFETCH(QString, object);
        QFETCH(QString, property);
        QFETCH(QString, value);
        YBackgroundSelectDialog dialog(YBackgroundConfig(), nullptr, true, true, true);
        // Names are Latin-1 since findChild and property take plain char names here.
        QCOMPARE(child<QWidget>(&dialog, object.toLatin1().constData())
                     ->property(property.toLatin1().constData())
                     .toString(),
                 value);
    }

    // Each part of the colour lands in its own field: 0, 255, 127 as the upper-case hex 00FF7F,
    // and alpha 100 in both the spin box and the slider.
    void fillsTheColourTabFromTheValue()
    {
        const YBackgroundConfig value = background(QColor(0, 255, 127, 100));
        YBackgroundSelectDialog dialog(value, nullptr, true, true, true);
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditRGB")->text(), QStringLiteral("00FF7F"));
        // The mask HHHHHH lets only six hex digits into the field.
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditRGB")->inputMask(), QStringLiteral("HHHHHH"));
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxAlpha")->value(), 100);
        QCOMPARE(child<QSlider>(&dialog, "horizontalSliderAlpha")->value(), 100);
        // For this colour the picker's caption is Current.
        QCOMPARE(child<YColorPicker>(&dialog, "colorpicker")->text(), QStringLiteral("Current"));
        // Building and showing the dialog changes nothing, so the config still equals the value
        // passed in.
        QVERIFY(dialog.config() == value);
    }

    // An invalid QColor opens with the picker on Black, its 17 items, and FFFFFF in the hex field;
    // no colour is stored yet.
    void anInvalidColourBecomesBlackAtTheFirstAlphaChange()
    {
        YBackgroundConfig value;
        value.setColor(QColor());
        YBackgroundSelectDialog dialog(value, nullptr, true, true, true);
        auto *picker = child<YColorPicker>(&dialog, "colorpicker");
        QCOMPARE(picker->text(), QStringLiteral("Black"));
        QCOMPARE(picker->findChildren<ColorPickerItem *>().size(), 17);
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditRGB")->text(), QStringLiteral("FFFFFF"));

        // Moving the slider also sets the spin box, and then the colour is stored as black at that
        // alpha: 0, 0, 0, 80, with 000000 shown.
        child<QSlider>(&dialog, "horizontalSliderAlpha")->setValue(80);
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxAlpha")->value(), 80);
        QCOMPARE(dialog.config().color(), QColor(0, 0, 0, 80));
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditRGB")->text(), QStringLiteral("000000"));
    }

    // Six hex digits, in either case, set the colour and are shown in upper case; shorter text
    // leaves both the stored colour and the typed text as they were.
    void rgbTextsFollowTheStrictForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("shown");

        // The start colour has alpha 200, so the rows also show that typing RGB keeps the alpha
        // already set.
        const QColor unchanged(10, 20, 30, 200);
        QTest::newRow("six lower-case digits") << "00ff7f" << QColor(0, 255, 127, 200) << "00FF7F";
        QTest::newRow("a standard colour") << "ff0000" << QColor(255, 0, 0, 200) << "FF0000";
        QTest::newRow("five digits") << "00ff7" << unchanged << "00ff7";
        QTest::newRow("three digits") << "F00" << unchanged << "F00";
    }
    void rgbTextsFollowTheStrictForm()
    {
        QFETCH(QString, typed);
        QFETCH(QColor, colour);
        QFETCH(QString, shown);

        // Starts from 10, 20, 30 at alpha 200, so any row that changes nothing can be told apart
        // from black or white.
        YBackgroundSelectDialog dialog(background(QColor(10, 20, 30, 200)), nullptr, true, true, true);
        auto *edit = child<QLineEdit>(&dialog, "lineEditRGB");
        // Goes through type(), since only a textEdited signal counts as typing.
        type(edit, typed);
        QCOMPARE(dialog.config().color(), colour);
        QCOMPARE(edit->text(), shown);
    }

    // Setting the picker's colour from code writes the hex field too, and the stored colour
    // follows.
    void pickingAColourWritesTheField()
    {
        YBackgroundSelectDialog dialog(background(QColor(1, 2, 3)), nullptr, true, true, true);
        child<YColorPicker>(&dialog, "colorpicker")->setCurrentColor(QColor(0, 255, 127));
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditRGB")->text(), QStringLiteral("00FF7F"));
        QCOMPARE(dialog.config().color(), QColor(0, 255, 127));
    }

    // A border colour takes its alpha from the opacity field, not from the colour picked. Without
    // a colour tab, picking red, typing 00ff00 or changing the width each store the border at
    // alpha 255.
    void borderColoursTakeTheOpacityField()
    {
        // The background is white at alpha 0; the border is blue, 3 pixels wide.
        YBackgroundConfig hole = background(QColor(255, 255, 255, 0), YImageConfig(), YBorderConfig(Qt::blue, 3));
        YBackgroundSelectDialog borderOnly(hole, nullptr, false, false, true);
        QCOMPARE(child<QSpinBox>(&borderOnly, "spinBoxWidth")->value(), 3);
        QCOMPARE(child<QLineEdit>(&borderOnly, "lineEditBorderRGB")->text(), QStringLiteral("0000FF"));
        child<YColorPicker>(&borderOnly, "colorpickerBorderRGB")->setCurrentColor(Qt::red);
        QCOMPARE(borderOnly.config().border().color(), QColor(255, 0, 0, 255));
        type(child<QLineEdit>(&borderOnly, "lineEditBorderRGB"), QStringLiteral("00ff00"));
        QCOMPARE(borderOnly.config().border().color(), QColor(0, 255, 0, 255));
        child<QSpinBox>(&borderOnly, "spinBoxWidth")->setValue(7);
        QCOMPARE(borderOnly.config().border().width(), 7);
        // A change of width keeps the green set before.
        QCOMPARE(borderOnly.config().border().color(), QColor(0, 255, 0, 255));

        YBackgroundSelectDialog all(background(Qt::white, YImageConfig(), YBorderConfig(Qt::blue, 3)), nullptr, true,
                                    true, true);
        // With the colour tab shown, the alpha spin box sets 50 on both the background and the
        // border.
        child<QSpinBox>(&all, "spinBoxAlpha")->setValue(50);
        QCOMPARE(all.config().color(), QColor(255, 255, 255, 50));
        QCOMPARE(all.config().border().color(), QColor(0, 0, 255, 50));
    }

    // A background without a border shows the field's colour, white, and
    // names it so; a width alone makes a border of that colour, and a width
    // of 0 again leaves no border at all.
    void aWidthAloneMakesABorderOfTheColourShown_data()
    {
        // colourTab chooses colour and border tabs when true, picture and border when false;
        // stored is the border colour expected once a width is set.
        QTest::addColumn<bool>("colourTab");
        QTest::addColumn<QColor>("stored");
        QTest::newRow("state: all tabs") << true << QColor(255, 255, 255, 200);
        QTest::newRow("hole: border alone") << false << QColor(255, 255, 255, 255);
    }
    void aWidthAloneMakesABorderOfTheColourShown()
    {
        QFETCH(bool, colourTab);
        QFETCH(QColor, stored);
        // Alpha 200 on the background is what the border takes when the opacity field is shown.
        const YBackgroundConfig value = background(QColor(10, 20, 30, 200));
        // Either way exactly two tabs are shown and the border tab is one of them.
        YBackgroundSelectDialog dialog(value, nullptr, colourTab, !colourTab, true);
        auto *picker = child<YColorPicker>(&dialog, "colorpickerBorderRGB");
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditBorderRGB")->text(), QStringLiteral("FFFFFF"));
        QCOMPARE(picker->currentColor(), QColor(Qt::white));
        QCOMPARE(picker->text(), QStringLiteral("White"));
        // Showing white in the border fields stores no border: the config still equals the value
        // passed in.
        QVERIFY(dialog.config() == value);

        // A width alone turns the white shown into a border: at alpha 200 with the colour tab, 255
        // without it.
        child<QSpinBox>(&dialog, "spinBoxWidth")->setValue(5);
        QCOMPARE(dialog.config().border().width(), 5);
        QCOMPARE(dialog.config().border().color(), stored);
        // A copy of the config reports the border at alpha 200 in both rows, whatever alpha the
        // dialog's own config reports.
        QCOMPARE(YBackgroundConfig(dialog.config()).border().color(), QColor(255, 255, 255, 200));

        // Width 0 takes the border away again, so the config equals the starting value.
        child<QSpinBox>(&dialog, "spinBoxWidth")->setValue(0);
        QVERIFY(dialog.config() == value);

        // The red picked while the width is 0 is kept and used once a width is set.
        child<YColorPicker>(&dialog, "colorpickerBorderRGB")->setCurrentColor(Qt::red);
        child<QSpinBox>(&dialog, "spinBoxWidth")->setValue(2);
        // Only the RGB part is compared, as the alpha differs between the two rows.
        QCOMPARE(dialog.config().border().color().rgb(), QColor(Qt::red).rgb());
        QCOMPARE(picker->text(), QStringLiteral("Red"));
    }

    // Each row is an image type and layout and the buttons expected checked, by the names left
    // once checkBox or radioButton is cut off. Type 0 leaves Enable unchecked and Static checked;
    // an unknown type or layout is shown like 0.
    void pictureButtonsShowTheValue_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("checked");

        QTest::newRow("none, centred") << 0 << 0 << "static center";
        QTest::newRow("static, tiled") << 1 << 1 << "enable static tile";
        // Layout 2 checks the Stretch button.
        QTest::newRow("reference, scaled") << 2 << 2 << "enable reference stretch";
        QTest::newRow("unknown type and layout") << 7 << 9 << "static center";
    }
    void pictureButtonsShowTheValue()
    {
        QFETCH(int, type);
        QFETCH(int, layout);
        QFETCH(QString, checked);

        // The path is set in every row, type 0 included.
        YBackgroundSelectDialog dialog(background(Qt::white, image(type, layout, QStringLiteral("/p.png"))), nullptr,
                                       true, true, true);
        QStringList on;
        for (const char *name : {"checkBoxEnable", "radioButtonStatic", "radioButtonReference", "radioButtonCenter",
                                 "radioButtonStretch", "radioButtonTile"}) {
            if (child<QAbstractButton>(&dialog, name)->isChecked())
                on << QString::fromLatin1(name).remove(QRegularExpression("^(checkBox|radioButton)")).toLower();
        }
        QCOMPARE(on.join(QLatin1Char(' ')), checked);
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditDirectory")->text(), QStringLiteral("/p.png"));
        // The picture widgets are enabled in every row, type 0 included, since the path is not
        // empty.
        for (const char *name : {"lineEditDirectory", "pushButtonBrowse", "groupBoxType", "groupBoxLayout"})
            QVERIFY2(child<QWidget>(&dialog, name)->isEnabled(), name);
    }

    // Each button sets the part of the image it stands for: Reference type 2, Static 1; Tile
    // layout 1, Stretch 2, Center 0.
    void pictureButtonsSetTypeAndLayout()
    {
        YBackgroundSelectDialog dialog(background(Qt::white, image(1, 0, QStringLiteral("/p.png"))), nullptr, true,
                                       true, true);
        // Bound once and read after each click, so the checks need the dialog's stored image to
        // change behind this reference.
        const YImageConfig &value = dialog.config().image();
        child<QRadioButton>(&dialog, "radioButtonReference")->setChecked(true);
        QCOMPARE(value.type(), 2);
        child<QRadioButton>(&dialog, "radioButtonStatic")->setChecked(true);
        QCOMPARE(value.type(), 1);
        child<QRadioButton>(&dialog, "radioButtonTile")->setChecked(true);
        QCOMPARE(value.layout(), 1);
        child<QRadioButton>(&dialog, "radioButtonStretch")->setChecked(true);
        QCOMPARE(value.layout(), 2);
        child<QRadioButton>(&dialog, "radioButtonCenter")->setChecked(true);
        QCOMPARE(value.layout(), 0);
    }

    // Clearing the path unchecks Enable, stores type 0 with an empty path, and disables the
    // picture widgets. Checking Enable again brings back the reference type and enables them,
    // though the path is still empty.
    void thePathDecidesWhetherAPictureIsUsed()
    {
        YBackgroundSelectDialog dialog(background(Qt::white, image(2, 0, QStringLiteral("/ref.txt"))), nullptr, true,
                                       true, true);
        auto *path = child<QLineEdit>(&dialog, "lineEditDirectory");
        auto *enable = child<QCheckBox>(&dialog, "checkBoxEnable");
        path->clear();
        QVERIFY(!enable->isChecked());
        QCOMPARE(dialog.config().image().type(), 0);
        QCOMPARE(dialog.config().image().path(), QString());
        for (const char *name : {"lineEditDirectory", "pushButtonBrowse", "groupBoxType", "groupBoxLayout"})
            QVERIFY2(!child<QWidget>(&dialog, name)->isEnabled(), name);

        enable->setChecked(true);
        QCOMPARE(dialog.config().image().type(), 2);
        for (const char *name : {"lineEditDirectory", "pushButtonBrowse", "groupBoxType", "groupBoxLayout"})
            QVERIFY2(child<QWidget>(&dialog, name)->isEnabled(), name);

        // With no picture the path can be typed at once.
        YBackgroundSelectDialog none(YBackgroundConfig(), nullptr, true, true, true);
        // Real key clicks go through the field one character at a time; the first one checks
        // Enable and makes the type static.
        QTest::keyClicks(child<QLineEdit>(&none, "lineEditDirectory"), QStringLiteral("/a.png"));
        QVERIFY(child<QCheckBox>(&none, "checkBoxEnable")->isChecked());
        QCOMPARE(none.config().image().type(), 1);
        QCOMPARE(none.config().image().path(), QStringLiteral("/a.png"));
    }

    // Each row is the format names the reader reports and the file dialog filters expected for
    // them.
    void filtersComeFromTheFormats_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QStringList>("filters");

        // With no formats the all-formats entry has empty brackets; the reference entry is there
        // anyway and is last.
        QTest::newRow("none") << QStringList() << QStringList{"All supported image formats ()", "Reference file (*)"};
        // Known names get a descriptive label in a fixed order; jpeg and jpg share one entry,
        // listed as *.jpg *.jpeg, and so do tif and tiff, while the first entry keeps the names in
        // the order given.
        QTest::newRow("known formats")
            << QStringList{"bmp", "gif", "jpeg", "jpg", "mng",  "pbm", "pgm",
                           "png", "ppm", "svg",  "tif", "tiff", "xbm", "xpm"}
            << QStringList{"All supported image formats (*.bmp *.gif *.jpeg *.jpg *.mng *.pbm *.pgm *.png *.ppm *.svg "
                           "*.tif *.tiff *.xbm *.xpm)",
                           "Windows Bitmap (*.bmp)",
                           "Graphic Interchange Format (*.gif)",
                           "Joint Photographic Experts Group (*.jpg *.jpeg)",
                           "Multiple-image Network Graphics (*.mng)",
                           "Portable Bitmap (*.pbm)",
                           "Portable Graymap (*.pgm)",
                           "Portable Network Graphics (*.png)",
                           "Portable Pixmap (*.ppm)",
                           "Scalable Vector Graphics (*.svg)",
                           "Tagged Image File Format (*.tif *.tiff)",
                           "X11 Bitmap (*.xbm)",
                           "X11 Pixmap (*.xpm)",
                           "Reference file (*)"};
        // Unknown names are used as their own label. PNG in upper case takes the png entry with a
        // lower-case pattern, while the all-formats entry keeps *.PNG as given.
        QTest::newRow("unknown and upper-case names")
            << QStringList{"webp", "PNG", "ICO"}
            << QStringList{"All supported image formats (*.webp *.PNG *.ICO)", "webp (*.webp)",
                           "Portable Network Graphics (*.png)", "ICO (*.ICO)", "Reference file (*)"};
    }
    // Formats arrive as byte arrays, as QImageReader::supportedImageFormats returns them.
    void filtersComeFromTheFormats()
    {
        QFETCH(QStringList, formats);
        QFETCH(QStringList, filters);
        QList<QByteArray> names;
        for (const QString &format : formats)
            names << format.toLatin1();
        QCOMPARE(YBackgroundSelectDialog::pictureFilters(names), filters);
    }

    // Each row names the file picked, the filter chosen in the chooser, how it closed, the error
    // expected and the image type stored. The errors come first in the order missing, directory,
    // unreadable, nothing selected; a cancel stores nothing and shows no box.
    void chosenFilesAreCheckedInOrder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("type");

        const int accepted = QDialog::Accepted;
        QTest::newRow("missing") << "missing.png"
                                 << "" << accepted << "%1 does not exist!" << 0;
        QTest::newRow("directory") << "folder"
                                   << "" << accepted << "%1 is not a file!" << 0;
        QTest::newRow("unreadable") << "locked.png"
                                    << "" << accepted << "%1 is not readable!" << 0;
        QTest::newRow("nothing selected") << ""
                                          << "" << accepted << "No file selected!" << 0;
        QTest::newRow("cancelled") << "picture.png"
                                   << "" << int(QDialog::Rejected) << "" << 0;
        QTest::newRow("picture") << "picture.png"
                                 << "" << accepted << "" << 1;
        QTest::newRow("text file") << "reference.txt"
                                   << "" << accepted << "" << 2;
        // A text file is stored as a reference, whichever filter was chosen.
        QTest::newRow("text file, picture filter") << "reference.txt"
                                                   << "png" << accepted << "" << 2;
        // A picture is stored as static, even with the reference filter chosen.
        QTest::newRow("picture, reference filter") << "picture.png"
                                                   << "reference" << accepted << "" << 1;
        QTest::newRow("reference filter, cancelled") << "picture.png"
                                                     << "reference" << int(QDialog::Rejected) << "" << 0;
    }
    void chosenFilesAreCheckedInOrder()
    {
        QFETCH(QString, file);
        QFETCH(QString, filter);
        QFETCH(int, result);
        QFETCH(QString, message);
        QFETCH(int, type);
        // Root can read a file with no permissions, so that row cannot fail as expected there.
        if (file == QLatin1String("locked.png") && geteuid() == 0)
            QSKIP("root reads every file");

        QTemporaryDir dir;
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("picture.png"))));
        QVERIFY(picture.save(dir.filePath(QStringLiteral("locked.png"))));
        // An empty permission set leaves locked.png unreadable to its owner.
        QFile::setPermissions(dir.filePath(QStringLiteral("locked.png")), QFileDevice::Permissions());
        QFile text(dir.filePath(QStringLiteral("reference.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // The reference file holds a single line, the full path of picture.png.
        text.write(dir.filePath(QStringLiteral("picture.png")).toUtf8());
        text.close();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // An empty name selects no file at all, which brings the nothing-selected error.
        const QString chosen = file.isEmpty() ? QString() : dir.filePath(file);

        YScriptedPrompter prompter;
        QStringList filters;
        QString caption;
        bool nonNative = false;
        // Stands in for the user in the modal chooser: records its filters, caption and options,
        // picks a filter and a file, and returns the row's result as exec would.
        prompter.onExec = [&](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            filters = files->nameFilters();
            caption = files->windowTitle();
            // Both options are needed, since the script works the widget dialog's own signals and
            // selection.
            nonNative =
                files->testOption(QFileDialog::DontUseNativeDialog) && files->fileMode() == QFileDialog::ExistingFile;
            if (filter == QLatin1String("reference"))
                emit files->filterSelected(filters.last());
            else if (!filter.isEmpty())
                emit files->filterSelected(filters.at(1));
            files->selectFile(chosen);
            return result;
        };

        YBackgroundSelectDialog dialog(YBackgroundConfig(), nullptr, true, true, true);
        QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonBrowse"), Qt::LeftButton);

        // One call is the chooser's exec; an error adds a critical box after it.
        QCOMPARE(prompter.calls.size(), message.isEmpty() ? 1 : 2);
        QCOMPARE(prompter.calls.at(0).kind, QStringLiteral("exec"));
        QCOMPARE(caption, QStringLiteral("Select picture"));
        QVERIFY(nonNative);
        // The chooser lists exactly the filters pictureFilters builds from the formats Qt can
        // read.
        QCOMPARE(filters, YBackgroundSelectDialog::pictureFilters(QImageReader::supportedImageFormats()));
        if (!message.isEmpty()) {
            const YScriptedPrompter::Call &box = prompter.calls.at(1);
            QCOMPARE(box.kind, QStringLiteral("critical"));
            // The box's parent is the background dialog, not the chooser.
            QCOMPARE(box.parent, &dialog);
            QCOMPARE(box.title, QStringLiteral("Error reading file"));
            // The nothing-selected message has no %1, so the path is put in only when a file was
            // chosen.
            QCOMPARE(box.text, chosen.isEmpty() ? message : message.arg(chosen));
            QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Close));
            QCOMPARE(box.defaultButton, QMessageBox::Close);
        }
        const bool taken = type != 0;
        QCOMPARE(dialog.config().image().type(), type);
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditDirectory")->text(), taken ? chosen : QString());
        QCOMPARE(child<QCheckBox>(&dialog, "checkBoxEnable")->isChecked(), taken);
        // Choosing the reference filter checks the Reference button even when the chooser is
        // cancelled and no path is taken.
        QCOMPARE(child<QRadioButton>(&dialog, "radioButtonReference")->isChecked(),
                 type == 2 || (!taken && filter == QLatin1String("reference")));
    }

    // The chooser opens in the folder of the path already stored, with that file selected; the
    // file itself is never written.
    void theChooserStartsAtThePicture()
    {
        YScriptedPrompter prompter;
        QString directory;
        QStringList selected;
        prompter.onExec = [&](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            directory = files->directory().path();
            selected = files->selectedFiles();
            // Cancelled, so nothing is stored and only the start state of the chooser is checked.
            return int(QDialog::Rejected);
        };
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.png"));
        YBackgroundSelectDialog dialog(background(Qt::white, image(1, 0, path)), nullptr, true, true, true);
        QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonBrowse"), Qt::LeftButton);
        QCOMPARE(directory, dir.path());
        QCOMPARE(selected, QStringList{path});
    }

    // A picture in the layout's folder or below is stored by its name from
    // there, and the chooser opens beside the layout on such a name.
    void aPictureBesideTheLayoutIsStoredRelatively()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("show/pictures")));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString chosen = dir.filePath(QStringLiteral("show/pictures/logo.png"));
        QVERIFY(picture.save(chosen));
        // Only the layout file's folder matters here; the file itself is never written.
        YLayoutFiles::setLayoutFile(dir.filePath(QStringLiteral("show/layout.ydcf")));

        YScriptedPrompter prompter;
        QString directory;
        prompter.onExec = [&](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            directory = files->directory().path();
            files->selectFile(chosen);
            return int(QDialog::Accepted);
        };
        YBackgroundSelectDialog dialog(YBackgroundConfig(), nullptr, true, true, true);
        QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonBrowse"), Qt::LeftButton);
        // The picture lies below show, the layout's folder, so only pictures/logo.png is stored
        // and shown.
        QCOMPARE(dialog.config().image().path(), QStringLiteral("pictures/logo.png"));
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditDirectory")->text(), QStringLiteral("pictures/logo.png"));

        // Browsing again from the relative name opens the chooser where that name points from the
        // layout's folder.
        QTest::mouseClick(child<QPushButton>(&dialog, "pushButtonBrowse"), Qt::LeftButton);
        // Canonical paths are compared, since the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QFileInfo(directory).canonicalFilePath(),
                 QFileInfo(dir.filePath(QStringLiteral("show/pictures"))).canonicalFilePath());
        // The layout file is global state, so it is cleared and other tests do not resolve paths
        // against it.
        YLayoutFiles::setLayoutFile(QString());
    }
};

// The test class is declared in this file, so its moc output is included here for Q_OBJECT to
// link.
QTEST_MAIN(TstBackgroundDialog)
#include "tst_backgrounddialog.moc"
