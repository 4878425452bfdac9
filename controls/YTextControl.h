#ifndef YTEXTCONTROL_H
#define YTEXTCONTROL_H

#include "YFontConfig.h"
#include "YScrollPath.h"
#include "YTextConfig.h"
#include "YTimeFormat.h"
#include "YVirtualControl.h"

#include <QFont>

class QGraphicsItem;
class QGraphicsItemAnimation;
class QGraphicsScene;
class QGraphicsView;
class QTimeLine;

// A text state: a typed text, or a text taken from a file or URL (directly
// or through a reference file) and formatted through a template, shown still
// or scrolling. The text is one item of a graphics scene, shown by a view
// over the inner rectangle; an item animation driven by a time line moves it.
// Plain left-aligned text is rendered once into a pixmap, so that scrolling
// only moves a picture; over one opaque colour the moving text's view paints
// that colour and its frames leave the state beneath alone.
class YTextControl : public YVirtualControl
{
    Q_OBJECT

public:
    // A pixmap side beyond this falls back to the text item.
    static constexpr int MaxPixmapSide = 32767;

    YTextControl(const YBackgroundConfig &defaultBackground, const YFontConfig &defaultFont, const YStateConfig &state,
                 YStateHost *parent);
    ~YTextControl() override;

    void setActive(bool show, bool reset) override;
    void updateLayout() override;
    void paintState(QPainter *painter, QPaintEvent *event) override;
    void addMenuItems(QMenu *menu, bool canDelete) override;

    // Takes over a changed text configuration; true when the shown text may
    // have to change.
    virtual bool updateTextConfig(bool force);
    // Takes over a changed font; schedules a repaint unless noUpdate.
    virtual void updateFont(bool noUpdate);
    // Formats the text and rebuilds the item when it changed or when forced.
    virtual void updateText(bool force);
    // The text to show now.
    virtual QString formatText();
    // Open the font and text dialogs on the given values. The font dialog
    // opens on the font shown for the value (the control's where the value
    // leaves it open). timerFont: the font is the timer's started font, which
    // the font dialog's preview then changes (otherwise the state's own font);
    // format is true for the formats of clocks and timers.
    virtual void changeFont(YFontConfig &font, bool timerFont);
    virtual void changeText(YTextConfig &text, bool format);

    const QString &displayedText() const { return m_displayedText; }
    const QFont &font() const { return m_font; }
    // The Qt font a text state draws with for a font configuration.
    static QFont qtFont(const YFontConfig &font);

    // The text's pixmap is filled differently while editing.
    void editModeChanged() override;

public slots:
    bool customMenuTriggered(QAction *pAction) override;
    // Places the item and sets the scrolling path and timing.
    void sceneUpdated();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    const YTextConfig &textConfig() const { return m_textConfig; }
    // Copies the configuration and switches the watched text files to it.
    void applyTextConfig(const YTextConfig &config);
    // The fetched text the current formatting uses.
    const QString &fetchedText() const { return m_textInUse; }
    // The font chosen, with the fields it leaves unset taken from the
    // control's default font (all of it when it is not defined); takes it
    // over when it differs.
    void takeFont(const YFontConfig &chosen, bool noUpdate);
    // The font shown for a chosen font: the takeFont rules without taking it.
    YFontConfig shownFont(const YFontConfig &chosen) const;
    // The time format prepared from the template (clocks and timers).
    YTimeFormat &timeFormat() { return m_timeFormat; }
    // Whether "text changed" is logged: a clock's text changes every second.
    void setLogTextChanges(bool log) { m_logTextChanges = log; }
    // A blinking colon: the text's colons can be hidden (drawn transparent)
    // without moving the rest of the text. Takes effect with the next
    // updateText.
    void setColonBlinking(bool blinking);
    void setColonHidden(bool hidden);
    bool colonBlinking() const { return m_colonBlinking; }
    bool colonHidden() const { return m_colonHidden; }

private:
    void connectTextSource();
    void setTextSources();
    void takeFetchedText(const QString &text);
    // Brings the font, the text and the fill around it up to date; done
    // when the text is painted.
    void refreshShown();
    void rebuildItem();
    bool renderPixmap(QPixmap &pixmap, int wrapWidth);
    QColor pixmapFill() const;
    void refreshFill();
    void updateViewOpacity(const QColor &fill);
    void replaceItem(QGraphicsItem *item);

    YFontConfig m_defaultFont;
    YFontConfig m_fontConfig;
    QFont m_font;
    YTextConfig m_textConfig;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsItem *m_item = nullptr;
    QGraphicsView *m_view = nullptr;
    QGraphicsItemAnimation *m_animation = nullptr;
    QTimeLine *m_timeLine = nullptr;
    QString m_displayedText;
    // What the text's pixmap is filled with around the text.
    QColor m_pixmapFill;
    QString m_textInUse;
    QString m_lastFetched;
    YWatchedSource m_textSource{watcher(),
                                fetcher(),
                                YWatchedSource::Contents,
                                QStringLiteral("text file"),
                                QStringLiteral("text reference file"),
                                QStringLiteral("Error fetching text reference file: %1"),
                                [this] { return logPrefix(); }};
    YTimeFormat m_timeFormat;
    YScrollPath m_path;
    YScrollTiming m_timing;
    bool m_placed = false;
    bool m_fontChanged = true;
    bool m_colonBlinking = false;
    bool m_colonHidden = false;
    bool m_colonChanged = false;
    bool m_fromStart = false;
    bool m_shown = false;
    bool m_logTextChanges = true;
};

#endif // YTEXTCONTROL_H
