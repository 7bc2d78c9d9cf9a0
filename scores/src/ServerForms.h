#pragma once

#include "online/GamePages.h"

// The server's forms, each described once: the name its tokens are issued for (FormTokens) and
// the path it is posted to, which the page's form names and the route takes. What the posted
// fields hold is each handler's to judge; the parse and the token check are the route's
// (ScoreServer::addFormRoute).
struct FormDescription
{
    const char* name;
    const char* action;
};

namespace ServerForms
{
inline constexpr FormDescription signUp{"sign-up", "/newuser"};
inline constexpr FormDescription passwordMail{"password", passwordPagePath};
inline constexpr FormDescription passwordReset{"reset", "/resetpass"};
inline constexpr FormDescription invitation{"invite", sendGamePagePath};
inline constexpr FormDescription login{"login", "/user/login"};
inline constexpr FormDescription logout{"logout", "/user/logout"};
inline constexpr FormDescription erase{"erase", "/user/erase"};
}
