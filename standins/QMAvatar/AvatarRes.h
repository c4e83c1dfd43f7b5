// The avatar control library's own pictures: the placeholder portraits
// (made at build time by tools/avatargen).
#pragma once

#define IDB_PORTRAIT_FIRST 101
#define AVATAR_PORTRAIT_COUNT 4
