#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <memory>

namespace almarin {

// Runs `work` on a thread of the pool and hands its result to `done` on the receiver's
// thread, so that a window keeps painting meanwhile. Should the receiver go away first,
// `done` never runs. `work` must not touch windows or the settings store.
template <class Result, class Work, class Done> void RunOffThread(QObject* receiver, Work work, Done done)
{
    auto promise = std::make_shared<QPromise<Result>>();
    auto* watcher = new QFutureWatcher<Result>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, receiver, [watcher, done]() mutable {
        const Result result = watcher->result();
        watcher->deleteLater();
        done(result);
    });
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, work]() mutable {
        promise->addResult(work());
        promise->finish();
    });
}

} // namespace almarin
