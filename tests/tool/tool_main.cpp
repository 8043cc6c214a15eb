#include <QApplication>
#include <gtest/gtest.h>

#include "tool/widgets/theme.h"

// widget tests need one application object for the whole run
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kxr::theme::apply(app);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
