// Runs one function on a separate thread with a chosen stack size and waits for its result.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

namespace shell {

enum class ThreadError { none, cannot_create };

// nullopt (with `error` set) when the thread cannot be created; otherwise what `fn` returned.
template <class T>
std::optional<T> run_on_thread_with_stack(std::size_t stack_bytes, std::function<T()> fn, ThreadError& error) {
  struct Job {
    std::function<T()> fn;
    std::optional<T> result;
  } job{std::move(fn), std::nullopt};
  error = ThreadError::none;

  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) {
    error = ThreadError::cannot_create;
    return std::nullopt;
  }
  pthread_t thread;
  const bool created = pthread_attr_setstacksize(&attr, stack_bytes) == 0 &&
                       pthread_create(
                           &thread, &attr,
                           [](void* p) -> void* {
                             auto* j = static_cast<Job*>(p);
                             j->result.emplace(j->fn());
                             return nullptr;
                           },
                           &job) == 0;
  pthread_attr_destroy(&attr);
  if (!created) {
    error = ThreadError::cannot_create;
    return std::nullopt;
  }
  pthread_join(thread, nullptr);
  return std::move(job.result);
}

}  // namespace shell
