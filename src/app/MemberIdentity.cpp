/*
 * Builds the calendar member's identity, with its memo file inside the calendar's data folder.
 */
#include "app/MemberIdentity.h"
#include "persistence/DataPaths.h"

namespace VORLIX
{

MemberIdentity MemberIdentity::calendar()
{
    return { "vorlixlabs.calendar", "VORLIX Calendar", "Calendar", "1.0.0",
             DataPaths::calendarFolder().getChildFile ("memos.json") };
}

} // namespace VORLIX
