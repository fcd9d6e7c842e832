// The main function of test programs that need a Qt event loop (QCoro::waitFor runs one): the
// application object lives for the whole run.
#include <gtest/gtest.h>
#include <QCoreApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
