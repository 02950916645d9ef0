#pragma once

#include "foundation/CancelToken.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace corvane {

/// The preview pictures of a brain's files, made after the files are indexed and off the indexing
/// road: a run hands over each file it indexed and goes on; a few workers each draw them a group at
/// a time (an office document costs the start of an office suite, so a group pays that once), and
/// the pictures are written to the files' rows once the run has saved them. A file whose picture
/// cannot be drawn is indexed all the same and simply has none. Lives on the thread it is made on
/// (the window's in the program), where the pictures are written.
class FilePreviews : public QObject
{
    Q_OBJECT
public:
    /// One picture made for a row of a brain.
    struct Picture
    {
        QUuid key;
        QString path;
        QByteArray png;
    };
    /// Draws the files' pictures, as PNG data by path (a file without one is left out); stops early
    /// once `stop` is cancelled. Runs on the worker.
    using Drawer = std::function<QHash<QString, QByteArray>(const QStringList& paths, CancelToken stop)>;
    /// Writes the pictures of one brain's rows; on this object's thread.
    using Writer = std::function<void(const QString& brainId, const QList<Picture>& pictures)>;

    /// What the pictures drawn and not yet written may hold, by default: a run's rows are saved as
    /// it ends, so a long run's pictures would otherwise pile up for its whole length. Each drawer
    /// still brings in the group it was drawing past the bound; the files the bound keeps waiting
    /// are drawn once the rows are saved, a few seconds more in a tail of many minutes.
    static constexpr qsizetype defaultHeldBytes = 8 * 1024 * 1024;

    /// `atOnce` files are handed to the drawer at a time, at most; `workers` groups are drawn at
    /// once, at most, so the drawer is called from that many threads together. Once the pictures
    /// drawn and not yet written hold `heldBytes`, the drawing waits until some are written (or
    /// their run is dropped); it never waits for nothing: the first group after a write is drawn.
    FilePreviews(
        Drawer drawer, Writer writer, int atOnce = 24, int workers = 1, qsizetype heldBytes = defaultHeldBytes);
    /// Stops the workers, and the drawing under way with them; nothing more is written.
    ~FilePreviews() override;

    /// The previews of one indexing run. Files may be handed over from any thread; their pictures
    /// are held until `saved()` (the rows they belong to are written by then), and written as
    /// they come after it. Cancelling the run's token drops what is not drawn yet.
    class Run
    {
    public:
        void add(QUuid key, QString path);
        /// The run's rows are in the store: its pictures may be written.
        void saved();
        /// The run ended without its rows being written: nothing of it is drawn or written.
        void drop();

    private:
        friend class FilePreviews;
        struct State;
        explicit Run(std::shared_ptr<State> state);
        std::shared_ptr<State> m_state;
    };
    std::shared_ptr<Run> begin(QString brainId, CancelToken cancelled);

    /// Files handed over whose pictures are neither written nor dropped yet.
    int pending() const;

Q_SIGNALS:
    /// Nothing is pending any more.
    void settled();

private:
    struct Core;
    void work();
    void deliver(const std::shared_ptr<Run::State>& run, QList<Picture> pictures, int handled);
    void write(const std::shared_ptr<Run::State>& run, QList<Picture> pictures);
    /// Lets go of a run's held pictures without writing them.
    void discardHeld(const std::shared_ptr<Run::State>& run);
    /// `bytes` of pictures were written or let go of.
    void release(qsizetype bytes);

    Drawer m_drawer;
    Writer m_writer;
    std::shared_ptr<Core> m_core;
    std::vector<std::thread> m_workers;
};

} // namespace corvane
