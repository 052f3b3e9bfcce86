/*
 * Queues posted tasks under a mutex and counts every post. The test runs the queued tasks with
 * RunPending and can wait on the count from another thread.
 */
#include "platform/test/ManualGuiThreadPoster.h"

void ManualGuiThreadPoster::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        ++postedCount_;
    }
    posted_.notify_all();
}

int ManualGuiThreadPoster::RunPending() {
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard lock(mutex_);
        // Swapping the queue out lets the tasks run without the lock, so a task may Post again.
        // Such tasks wait for the next RunPending.
        tasks.swap(queue_);
    }
    for (auto& task : tasks)
        task();
    return static_cast<int>(tasks.size());
}

bool ManualGuiThreadPoster::WaitForPosted(int count, std::chrono::milliseconds deadline) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, deadline, [&] { return postedCount_ >= count; });
}

int ManualGuiThreadPoster::Posted() const {
    std::lock_guard lock(mutex_);
    return postedCount_;
}
