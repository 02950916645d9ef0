#pragma once

#include "prefs/SupportRows.h"
#include "prefs/YouTubeVideoListViewModel.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <memory>

class QPushButton;
class QTimer;
class QVBoxLayout;

namespace corvane {
class Clipboard;
class NewPreferencesVM;
} // namespace corvane

namespace corvane::ui {

/// One row of the Support pane: title and description, and the row's control: a copy chip for
/// the identifiers, "Open" for the links. The whole "Email Support" row is its link. A copy colours
/// the chip for a second; a second copy starts the second again.
class LumenoSupportActionView : public QWidget
{
    Q_OBJECT
public:
    LumenoSupportActionView(
        PermissionType row, NewPreferencesVM& preferences, Clipboard& clipboard, QWidget* parent = nullptr);

    PermissionType row() const { return m_row; }
    /// The copy chip, or null.
    QPushButton* chip() const { return m_chip; }
    /// The "Open" button, or null.
    QPushButton* openButton() const { return m_open; }
    /// The chip shows its copied colour.
    bool isClicked() const { return m_clicked; }
    /// The value an identifier row shows and copies.
    QString value() const;
    void copy();
    void openURL();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showChip();

    PermissionType m_row;
    NewPreferencesVM* m_preferences;
    Clipboard* m_clipboard;
    QPushButton* m_chip = nullptr;
    QPushButton* m_open = nullptr;
    QTimer* m_reset = nullptr;
    bool m_clicked = false;
};

/// The "Support" pane: the eight support rows in order.
class PreferenceLumenoSupportView : public QWidget
{
    Q_OBJECT
public:
    PreferenceLumenoSupportView(NewPreferencesVM& preferences, Clipboard& clipboard, QWidget* parent = nullptr);
    QList<LumenoSupportActionView*> rows() const { return m_rows; }

private:
    QList<LumenoSupportActionView*> m_rows;
};

/// One tutorial: its thumbnail (a placeholder until the picture has loaded, then the picture with
/// a play badge) and its title as plain text on at most two lines. A click opens the video's page.
class YouTubeThumbnailCard : public QAbstractButton
{
    Q_OBJECT
public:
    YouTubeThumbnailCard(PreferenceYouTube video, NewPreferencesVM* opener, QWidget* parent = nullptr);
    const PreferenceYouTube& video() const { return m_video; }
    bool imageLoaded() const { return !m_thumbnail.isNull(); }
    /// The title as shown (elided after the second line).
    QString shownTitle() const { return m_shownTitle; }
    void setThumbnail(const QImage& image);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutTitle();

    PreferenceYouTube m_video;
    QImage m_thumbnail;
    QString m_shownTitle;
};

/// The tutorial videos beside the Support pane: a card per catalogue entry, in catalogue order.
/// Owns the catalogue model and the thumbnail loads; both are cancelled when the list goes.
class YouTubeWebViewList : public QWidget
{
    Q_OBJECT
public:
    YouTubeWebViewList(
        YouTubeVideoListViewModel::Services services, NewPreferencesVM* opener = nullptr, QWidget* parent = nullptr);
    ~YouTubeWebViewList() override;

    YouTubeVideoListViewModel& model() { return *m_model; }
    QList<YouTubeThumbnailCard*> cards() const { return m_cards; }

private:
    void rebuild();

    HttpClient& m_http;
    NewPreferencesVM* m_opener;
    std::unique_ptr<YouTubeVideoListViewModel> m_model;
    CancelToken m_thumbnails;
    QVBoxLayout* m_column;
    QList<YouTubeThumbnailCard*> m_cards;
};

} // namespace corvane::ui
