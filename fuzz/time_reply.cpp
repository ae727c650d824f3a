// The time service's reply, through the timestamp to today's date and the calendar's date
// arithmetic: a date taken is inside the known years with a real day of a real month, and
// a reply refused leaves the date and the first-play month as they were.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "daily/Calendar.h"
#include "daily/TimeHttp.h"
#include "engine/storage/UserDefault.h"
#include "fuzz/FuzzCheck.h"
#include "settings/GameData.h"

namespace {

void takeMoment(std::int64_t timestamp) {
    GameData* data = GameData::getInstance();
    const int year = data->getYear(), month = data->getMonth(), day = data->getDay();
    const int first = data->getFirstPlay();
    std::string text = TimeHttp::timeStampToHReadble(timestamp);
    if (text.empty()) {
        FUZZ_CHECK(data->getYear() == year && data->getMonth() == month && data->getDay() == day);
        FUZZ_CHECK(data->getFirstPlay() == first);
        return;
    }
    FUZZ_CHECK(text.size() == 10);
    const int y = data->getYear(), m = data->getMonth(), d = data->getDay();
    FUZZ_CHECK(GameData::isKnownYear(y));
    FUZZ_CHECK(m >= 1 && m <= 12);
    FUZZ_CHECK(d >= 1 && d <= Calendar::daysInMonth(m, y));
    const int column = Calendar::firstColumn(m, y);
    FUZZ_CHECK(column >= 0 && column <= 6);
    const int dayOfYear = data->getDayOfYear();
    FUZZ_CHECK(dayOfYear >= 1 && dayOfYear <= (GameData::isLeapYear(y) ? 366 : 365));
    const int firstPlay = data->getFirstPlay();
    FUZZ_CHECK(firstPlay != 0 && firstPlay <= y * 12 + m);
    // The first-play month is kept once; the next run of the target learns it afresh.
    engine::UserDefault::getInstance()->deleteValueForKey("firstplay");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    // The first-play month is flushed at every new date: memory-backed where there is one.
    engine::UserDefault::setStoreDirectory(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    std::int64_t timestamp = 0;
    std::string problem;
    if (TimeHttp::readTimestamp(body, timestamp, problem))
        takeMoment(timestamp);
    else
        FUZZ_CHECK(!problem.empty());
    // The same bytes as a raw moment reach the date arithmetic without the JSON around it.
    if (size >= sizeof timestamp) {
        std::memcpy(&timestamp, data, sizeof timestamp);
        takeMoment(timestamp);
    }
    return 0;
}
