#pragma once

#include "platform/DialogTemplate.h"
#include "platform/ProgramResourceIds.h"

// The program's four dialogs.
namespace dialogId
{
constexpr int information = resourceId::informationDialog;
constexpr int registration = resourceId::registrationDialog;
constexpr int yesNo = resourceId::yesNoDialog;
constexpr int sendGame = resourceId::sendGameDialog;
}

// Control ids of the dialogs. 1, 2, 6 and 7 are the system's OK, Cancel, Yes and No.
namespace controlId
{
constexpr int ok = 1;
constexpr int cancel = 2;
constexpr int yes = 6;
constexpr int no = 7;
constexpr int infoText = 1007;
constexpr int promptText = 1009;
constexpr int userNameEdit = 1003;
constexpr int passwordEdit = 1004;
constexpr int newUserButton = 1002;
constexpr int userNameGroup = 1006;
constexpr int passwordGroup = 1008;
constexpr int registrationText = 1010;
constexpr int senderGroup = 1015;
constexpr int senderEdit = 1014;
constexpr int recipientGroup = 1016;
constexpr int recipientEdit = 1017;
constexpr int sendGameText = 1019;
}

// The template of dialog 129, 131, 135 or 380; null for any other id.
const DialogTemplate* dialogTemplate(int id);
