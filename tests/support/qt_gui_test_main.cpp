// The main function of the UI tests: a GUI application without a screen (offscreen platform,
// software rendering so windows can be grabbed) in the style of the program, living for the
// whole run.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickStyle>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  ::testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  return RUN_ALL_TESTS();
}
