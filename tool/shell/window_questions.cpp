/*
 * Turns the questions and messages of the profile transfer and the automatic runs into TFormMSG
 * windows over one parent window. Error texts and messages arrive as std::string and go through
 * uiText, while the sentences composed here go through tr. Each answer returns straight to the
 * caller as a bool, and nothing is kept between questions.
 */
#include "tool/shell/window_questions.h"

#include <QStringList>

#include "tool/dialogs/uFormMSG.h"
#include "tool/widgets/ui_text.h"

// The window is also the QObject parent, so it deletes this object along with itself; m_window is
// a QPointer and turns null once the window is destroyed.
WindowQuestions::WindowQuestions(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

void WindowQuestions::notice(const std::string &text, bool prefixed)
{
    TFormMSG::notice(m_window, prefixed ? tr("Error ") + uiText(text) : uiText(text));
}

bool WindowQuestions::confirm(const std::string &text)
{
    return TFormMSG::question(m_window, uiText(text));
}

void WindowQuestions::backupFailed(const std::string &error)
{
    TFormMSG::notice(m_window,
        tr("The profile was saved to the device, but its backup copy could not be written:\r\n%1").arg(uiText(error)));
}

// The answer 1 stands for the second text, here the write, as in TFormMain::mayLeaveEdits.
// Comparing with 1 makes every other result count as not writing.
bool WindowQuestions::confirmEmptyWrite()
{
    // the careful answer comes first: an empty profile would replace the controller's own
    return TFormMSG::choice(m_window,
               tr("The editors hold no profile of this controller: none was read, or the read failed.\r\n"
                  "Writing now replaces the controller's profile with an empty one."),
               tr("Do not write"), tr("Write the empty profile"))
        == 1;
}

bool WindowQuestions::offerWriteBack(const std::string &error)
{
    const QString text = uiText(error)
        + tr("\r\nThe device now holds a partly written profile. The previous profile was kept.")
        + tr("\r\nWrite the previous profile back to the device?");
    return TFormMSG::question(m_window, text);
}

bool WindowQuestions::confirmWrite(const WriteConfirmation &write)
{
    QStringList identity;
    using Field = WriteConfirmation::IdentityChange::Field;
    // Name and Vid are tested by value and whatever remains is labelled PID, so a new Field value
    // needs its own branch.
    for (const auto &change : write.identity) {
        const QString before = QString::fromStdString(change.before);
        const QString after = QString::fromStdString(change.after);
        if (change.field == Field::Name)
            identity << tr("name %1 \u2192 %2").arg(before, after);
        else if (change.field == Field::Vid)
            identity << tr("VID %1 \u2192 %2").arg(before, after);
        else
            identity << tr("PID %1 \u2192 %2").arg(before, after);
    }
    QString message = tr("Write the profile to the device?");
    // An identity change replaces the plain question; two changes are joined as "VID a → b, PID c
    // → d".
    if (!identity.isEmpty())
        message = tr("This write changes the controller's USB identity (%1). The controller will come back "
                     "under another id, and games lose their bindings for it. Write anyway?")
                      .arg(identity.join(", "));
    QStringList details;
    // Without listChanges the details stay empty. A device that was not read gets its own line,
    // because an empty difference list would otherwise read as "nothing changes".
    if (write.listChanges) {
        if (write.deviceRead) {
            for (const kxr::ProfileDifference &d : write.differences)
                details << uiText(d.page) + ": " + QString::fromStdString(d.place) + ": "
                        + QString::fromStdString(d.before) + " \u2192 " + QString::fromStdString(d.after);
            if (details.isEmpty())
                details << tr("Nothing changes on the device.");
        } else {
            details << tr("The profile on the device was not read: all of it is written.");
        }
    }
    return TFormMSG::question(m_window, message, details.join("\n"));
}
