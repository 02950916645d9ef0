#pragma once

#include "chat/MessageAttachments.h"

#include <QFrame>
#include <QImage>
#include <QPointer>

#include <memory>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;

namespace corvane {
class PreviewImageCache;
}

namespace corvane::ui {

/// One attached file: its picture (or a document icon), its name on at most two lines, its size,
/// and the remove button. 100 to 150 wide.
class FilePreviewItem : public QFrame
{
    Q_OBJECT
public:
    /// `previews` may be null: the chip keeps the document icon.
    FilePreviewItem(QString file, std::shared_ptr<PreviewImageCache> previews, QWidget* parent = nullptr);

    const QString& file() const { return m_file; }
    /// The file's name, whole (the label may show it cut to two lines).
    QString name() const;
    QLabel* nameLabel() const { return m_name; }
    /// None for an empty or unreadable file.
    QLabel* sizeLabel() const { return m_size; }
    QAbstractButton* removeButton() const { return m_remove; }
    bool showsPicture() const { return m_picture.has_value(); }

Q_SIGNALS:
    void removeRequested(const QString& file);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPicture(const QImage& picture);

    QString m_file;
    QLabel* m_icon;
    QLabel* m_name;
    QLabel* m_size = nullptr;
    QAbstractButton* m_remove;
    std::optional<QImage> m_picture;
};

/// The strip above the composer: the chips of the files attached to the next message and, in a
/// chat with a brain, the "New brain search" box. Hidden while it has nothing to show.
class AddtoChatFileView : public QWidget
{
    Q_OBJECT
public:
    AddtoChatFileView(chat::ComposerSessionState& shared, chat::ViewModel& session,
        std::shared_ptr<PreviewImageCache> previews, QWidget* parent = nullptr);

    QList<FilePreviewItem*> chips() const;
    QStringList shownNames() const;
    QCheckBox* newBrainSearch() const { return m_newSearch; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void refreshBrainRow();

    chat::MessageAttachments m_attachments;
    QPointer<chat::ViewModel> m_session;
    std::shared_ptr<PreviewImageCache> m_previews;
    QWidget* m_scroll;
    QWidget* m_chipRow;
    QHBoxLayout* m_chipLayout;
    QCheckBox* m_newSearch;
    bool m_refreshQueued = false;
};

} // namespace corvane::ui
