#pragma once

#include "kit/system/PellmarActivity.h"
#include "kit/widgets/media/photos/PhotoSlideshow.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/core/capture/ImageFixtures.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace photorig {

using namespace Qt::StringLiterals;

// A folder under the temporary HOME with a small picture for each of `pictures` and bytes that
// decode to nothing for each of `broken`.
inline QString pictureFolder(const QStringList &pictures, const QStringList &broken = {})
{
    const QString folder = testenv::freshFolder(u"slides"_s);
    const QByteArray png = imagefixture::encoded(imagefixture::flatPicture(8, 6), "png");
    for (const QString &name : pictures)
        EXPECT_TRUE(testenv::writeFile(folder + u'/' + name, png));
    for (const QString &name : broken)
        EXPECT_TRUE(testenv::writeFile(folder + u'/' + name, png.left(20)));
    return folder;
}

// The slideshow on a manual clock, scheduler and activity, with a random source that picks the
// file names the test queued in `picks` (the first candidate when none is queued) and checks
// the picture on show was left out of the candidates.
struct SlideshowRig {
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    QUuid id = platform::FakeClock::idNumber(1);
    QStringList picks;
    kit::PhotoSlideshow show;
    // Every frame the widget was sent, absent where its frame was removed.
    QList<std::optional<kit::PhotoSlideshow::Frame>> published;

    explicit SlideshowRig(kit::PhotoSlideshow::RandomSource random = {})
        : show(activity, scheduler, clock, random ? std::move(random) : [this](qsizetype bound) { return pick(bound); })
    {
        QObject::connect(&show, &kit::PhotoSlideshow::frameChanged, &show, [this](const QUuid &changed) {
            if (changed == id)
                published.append(show.frame(id));
        });
    }

    void start(const QString &folder, int minutes = 10, double pixels = 100)
    {
        show.start(id, kit::PhotoSlideshow::Folder{.path = folder, .bookmark = std::nullopt}, minutes, pixels);
    }

    // Waits until every scan and decode sent to the queue has come back and been applied.
    bool settle()
    {
        QDeadlineTimer deadline(30000);
        for (;;) {
            QCoreApplication::processEvents();
            if (show.pendingWork() == 0)
                return true;
            if (deadline.hasExpired())
                return false;
            QThread::usleep(200);
        }
    }

    std::optional<QString> shownName() const
    {
        const std::optional<kit::PhotoSlideshow::Frame> frame = show.frame(id);
        if (!frame || !frame->current || !frame->current->path)
            return std::nullopt;
        return frame->current->path->section(u'/', -1);
    }
    qint64 shownID() const
    {
        const std::optional<kit::PhotoSlideshow::Frame> frame = show.frame(id);
        return frame && frame->current ? frame->current->id : -1;
    }
    QStringList history() const { return fileNames(show.session(id)->history); }
    QStringList files() const { return fileNames(show.session(id)->files); }
    static QStringList fileNames(const QStringList &paths)
    {
        QStringList names;
        for (const QString &path : paths)
            names.append(path.section(u'/', -1));
        return names;
    }

private:
    qsizetype pick(qsizetype bound)
    {
        QStringList candidates = files();
        const std::optional<QString> shown = shownName();
        if (candidates.size() >= 2 && shown)
            candidates.removeAll(*shown);
        EXPECT_EQ(candidates.size(), bound) << "the picture on show is left out";
        if (picks.isEmpty())
            return 0;
        const QString wanted = picks.takeFirst();
        const qsizetype index = candidates.indexOf(wanted);
        EXPECT_GE(index, 0) << qPrintable(wanted) << " is a candidate";
        return std::max<qsizetype>(index, 0);
    }
};

} // namespace photorig
