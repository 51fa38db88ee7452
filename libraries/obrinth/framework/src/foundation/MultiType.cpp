#include "foundation/MultiType.h"

#include <climits>
#include <cstdlib>
#include <locale>
#include <sstream>

MultiType::operator double() const
{
    return std::strtod(_text.c_str(), nullptr);
}

std::string MultiType::FormatDouble(double number)
{
    // The classic locale keeps the decimal point a point whatever the
    // process's global locale says; configuration files depend on it.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << number;
    return out.str();
}

int MultiType::ToInt(double number)
{
    if (number != number)
        return 0;
    if (number >= double(INT_MAX))
        return INT_MAX;
    if (number <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(number);
}
