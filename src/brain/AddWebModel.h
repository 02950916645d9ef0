#pragma once

#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/CancelToken.h"
#include "foundation/Observable.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace corvane {

class BrainViewModel;

/// The add-web sheet's state and actions: addresses typed one per line are added to a brain at
/// once, or, for one address, its linked pages or its sitemap's pages are fetched first and the
/// user picks among them.
///
/// Every action works on the brain selected when it is pressed, whatever is selected when its
/// pages answer. Fetches take the trimmed address (http and https only), run under a time limit
/// and stop when the sheet is closed (`cancel`). GUI thread.
class AddWebModel : public ObservableObject
{
    Q_OBJECT
public:
    enum class FetchOption
    {
        none,
        oneLevel,
        siteMap,
    };

    /// The addresses of a pasted text, or why it cannot be added.
    struct Normalised
    {
        QStringList urls;
        /// Empty when `urls` may be added.
        QString error;
    };

    static const QString emptyMessage;
    static const QString otherSchemeMessage;
    static const QString sitemapFailedMessage;
    static const QString noBrainMessage;
    static const QString fetchFailedMessage;
    /// How long a link or sitemap fetch may take before it counts as failed.
    static constexpr std::chrono::milliseconds fetchLimit { std::chrono::seconds(60) };

    /// `fileType`: the kind of content the sheet adds (web pages or videos).
    AddWebModel(BrainViewModel& brains, indexing::BrainFileType fileType, bool storeEdition, QObject* parent = nullptr);
    ~AddWebModel() override;

    /// One address per line: lines are trimmed and blank ones dropped; an address with http or
    /// https (any case) is kept as written, one without a scheme gets "https://"; any other scheme
    /// ("ftp://", "mailto:", "file:") refuses the whole text. Each address once, in order.
    static Normalised normalise(const QString& text);

    Published<QString> text { this };
    Published<FetchOption> option { this, FetchOption::none };
    Published<QString> errorMessage { this };
    Published<bool> isLoading { this, false };
    /// A fetch has finished: the picked list is shown for the rest of the sheet's life.
    Published<bool> showSelectedUrl { this, false };
    /// The fetched addresses, each once, in the order found.
    Published<QStringList> previewURLs { this };
    /// The picked addresses, in the order picked.
    Published<QStringList> selectedURLs { this };

    indexing::BrainFileType fileType() const { return m_fileType; }
    /// The fetch options are offered for at most one non-blank line, outside the store edition.
    bool optionsVisible() const;
    /// "Add", "Fetch URLs" or "Fetch Site Maps".
    QString mainButtonTitle() const;
    int mainButtonWidth() const;
    /// A brain is selected and nothing runs.
    bool canPress() const;
    void toggleOneLevel();
    void toggleSiteMap();

    bool isPicked(const QString& url) const { return selectedURLs.get().contains(url); }
    /// Picks an address (at the end of the selection) or drops it.
    void togglePicked(const QString& url);
    bool allPicked() const;
    /// Picks every fetched address, or none when all are picked.
    void togglePickAll();
    /// "Add (N)".
    QString addPickedTitle() const;

    /// What the main button does: add the addresses, or fetch the chosen list.
    QCoro::Task<void> pressMainButton();
    /// Adds the picked addresses, as one page or a folder named after the typed site.
    QCoro::Task<void> addPicked();
    /// Stops every fetch; nothing is added after it.
    void cancel();

Q_SIGNALS:
    /// Pages were handed to the brain: the sheet closes.
    void added();

private:
    QCoro::Task<void> add(QStringList urls, QString mainDomain);
    QCoro::Task<void> fetchList(QString address, FetchOption option);
    void showFetched(QStringList urls);
    std::optional<QUuid> chosenBrain() const;

    QPointer<BrainViewModel> m_brains;
    indexing::BrainFileType m_fileType;
    bool m_storeEdition;
    CancelToken m_cancel;
};

} // namespace corvane
