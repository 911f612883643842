#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Rovalen+ POS");
    QCoreApplication::setApplicationVersion(POS_APP_VERSION);
    QTextStream(stdout) << "Rovalen+ POS " << POS_APP_VERSION << "\n";
    return 0;
}
