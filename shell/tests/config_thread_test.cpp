#include "shell/config_thread.h"

#include <gtest/gtest.h>

namespace {

#ifdef __linux__  // reads the stack size back with a GNU call
TEST(RunOnThreadWithStack, RunsOnAThreadWithTheRequestedStack) {
  constexpr std::size_t kStack = 8 * 1024 * 1024;
  shell::ThreadError error = shell::ThreadError::cannot_create;
  const pthread_t caller = pthread_self();
  auto result = shell::run_on_thread_with_stack<std::pair<std::size_t, bool>>(
      kStack,
      [caller] {
        pthread_attr_t attr;
        std::size_t size = 0;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &size);
        pthread_attr_destroy(&attr);
        return std::pair{size, pthread_equal(caller, pthread_self()) != 0};
      },
      error);
  EXPECT_EQ(error, shell::ThreadError::none);
  ASSERT_TRUE(result);
  EXPECT_GE(result->first, kStack);
  EXPECT_FALSE(result->second);
}
#endif

#ifdef __linux__  // winpthreads takes any stack size
TEST(RunOnThreadWithStack, ReportsAThreadThatCannotBeCreated) {
  shell::ThreadError error = shell::ThreadError::none;
  bool ran = false;
  // A stack smaller than PTHREAD_STACK_MIN is refused.
  auto result = shell::run_on_thread_with_stack<int>(1, [&ran] { ran = true; return 1; }, error);
  EXPECT_EQ(error, shell::ThreadError::cannot_create);
  EXPECT_FALSE(result);
  EXPECT_FALSE(ran);
}
#endif

}  // namespace
