/*
 * Answers questions about system log events by their code and rewrites log entries of the first
 * version in the current layout. One constant table gives an event's text id, the other its level
 * and value form; both are searched from the top and end with a kSysLogEventEnd row.
 * FindLogEventInfo is the way into the second table, and the level, value-form and known-event
 * queries as well as the converter go through it. GetLogEntryFromV1 looks the event up, copies the
 * entry, picks the name by the value form and then moves the four words.
 */
#include "datastore/files/SysLogEvents.h"

#include "datastore/texts/SidTexts.h"

#include <cstdio>
#include <cstring>

namespace {

// Rows without the end row. Both counts serve the static_asserts below the tables: whoever adds or
// removes a row has to change the number with it, or the build stops.
constexpr int32_t kEventMessageCount = 409;
constexpr int32_t kEventInfoCount = 559;

// Where a code is listed twice, the first row counts.
constexpr SysLogEventMessage kEventMessages[] = {
    {100, 1033}, {101, 1035}, {102, 1036}, {103, 1027}, {104, 1032}, {105, 1034}, {200, 1079},
    {201, 1078}, {202, 1077}, {210, 1366}, {211, 1363}, {212, 1364}, {213, 1365}, {300, 779},
    {301, 780}, {304, 1575}, {305, 1574}, {306, 1573}, {307, 1572}, {308, 1076}, {309, 1074},
    {310, 1072}, {311, 1581}, {315, 49}, {316, 48}, {312, 1580}, {314, 1672}, {400, 1650},
    {401, 1658}, {402, 1657}, {403, 1651}, {404, 1654}, {405, 1653}, {406, 1652}, {10405, 0},
    {600, 1306}, {601, 1307}, {602, 1321}, {603, 1322}, {604, 1354}, {605, 1355}, {606, 728},
    {607, 729}, {608, 1021}, {609, 1020}, {610, 1655}, {611, 1659}, {612, 1660}, {613, 1656},
    {615, 1131}, {614, 1132}, {616, 1682}, {620, 1589}, {621, 1104}, {622, 1105}, {630, 730},
    {631, 731}, {632, 726}, {633, 620}, {634, 727}, {635, 725}, {641, 1549}, {642, 705}, {643, 645},
    {644, 52}, {650, 1583}, {651, 1584}, {652, 1595}, {10653, 0}, {10654, 1681}, {660, 1559},
    {661, 1558}, {700, 1006}, {701, 1004}, {702, 1005}, {703, 1019}, {704, 1017}, {705, 1018},
    {706, 1016}, {800, 1347}, {900, 771}, {901, 756}, {902, 758}, {903, 759}, {904, 765},
    {905, 767}, {906, 766}, {907, 764}, {10910, 1540}, {10911, 1541}, {10912, 1543}, {10913, 1542},
    {10914, 1544}, {908, 763}, {911, 646}, {910, 641}, {920, 739}, {921, 745}, {922, 744},
    {923, 741}, {924, 738}, {925, 740}, {926, 1338}, {927, 1342}, {928, 1341}, {930, 1335},
    {929, 1339}, {1000, 474}, {1001, 182}, {1002, 183}, {1004, 298}, {1005, 283}, {1006, 295},
    {1007, 319}, {1019, 323}, {1020, 322}, {1021, 320}, {1022, 287}, {1023, 286}, {1025, 284},
    {1010, 288}, {1011, 313}, {1012, 274}, {1039, 312}, {1013, 461}, {1014, 464}, {1015, 466},
    {1016, 463}, {1040, 467}, {1042, 465}, {1041, 318}, {1043, 424}, {1032, 192}, {1033, 193},
    {1026, 316}, {1027, 314}, {1028, 317}, {1029, 315}, {1030, 438}, {1031, 437}, {1017, 439},
    {1070, 184}, {1071, 186}, {1072, 185}, {1073, 187}, {1100, 163}, {1101, 350}, {1102, 344},
    {1103, 343}, {1200, 164}, {1202, 178}, {1203, 179}, {1201, 355}, {1710, 169}, {1711, 168},
    {1712, 165}, {1713, 167}, {1714, 166}, {1720, 200}, {1721, 199}, {1722, 197}, {1723, 201},
    {1726, 198}, {1727, 196}, {1300, 160}, {1301, 208}, {1302, 206}, {1303, 207}, {1304, 205},
    {1400, 353}, {1401, 351}, {1500, 162}, {1525, 161}, {1501, 294}, {1502, 293}, {1503, 291},
    {1504, 292}, {1505, 290}, {1506, 289}, {1526, 354}, {1527, 352}, {1744, 454}, {1745, 445},
    {1747, 455}, {1748, 446}, {1749, 452}, {1751, 444}, {1750, 453}, {1752, 448}, {1753, 450},
    {1754, 449}, {1755, 451}, {1523, 181}, {1524, 180}, {1528, 1279}, {1529, 1278}, {1530, 1164},
    {1531, 1668}, {1532, 1619}, {1533, 1620}, {1534, 631}, {1535, 591}, {1536, 332}, {1537, 334},
    {1538, 333}, {1539, 336}, {1540, 340}, {1541, 330}, {1542, 338}, {1543, 335}, {1544, 331},
    {1545, 337}, {1035, 311}, {1036, 310}, {1600, 456}, {1601, 457}, {1602, 459}, {1603, 458},
    {1610, 370}, {1611, 359}, {1612, 364}, {1613, 367}, {1614, 366}, {1615, 368}, {1616, 361},
    {1617, 363}, {1618, 362}, {1620, 385}, {1621, 373}, {1622, 378}, {1623, 382}, {1624, 381},
    {1625, 383}, {1626, 375}, {1627, 377}, {1628, 376}, {1630, 395}, {1631, 387}, {1632, 391},
    {1633, 393}, {1634, 392}, {1635, 394}, {1695, 388}, {1696, 390}, {1697, 389}, {1637, 396},
    {1638, 397}, {1640, 471}, {1641, 470}, {1642, 468}, {1643, 434}, {1644, 469}, {1645, 435},
    {1648, 279}, {1650, 280}, {1649, 277}, {1651, 278}, {1652, 276}, {1653, 275}, {1654, 422},
    {1655, 421}, {1663, 420}, {1664, 419}, {1656, 213}, {1657, 212}, {1658, 402}, {1659, 401},
    {1660, 398}, {1661, 399}, {1662, 400}, {1670, 194}, {1671, 356}, {1672, 222}, {1673, 221},
    {1674, 220}, {1676, 473}, {1675, 472}, {1677, 418}, {1678, 417}, {1679, 416}, {1665, 414},
    {1666, 415}, {1667, 413}, {1680, 266}, {1681, 267}, {1682, 272}, {1683, 270}, {1684, 269},
    {1685, 268}, {1686, 271}, {1688, 218}, {1687, 217}, {1689, 219}, {1700, 1361}, {1701, 1362},
    {1702, 1360}, {1703, 1359}, {1735, 431}, {1736, 433}, {1737, 432}, {1738, 428}, {1739, 430},
    {1740, 429}, {1741, 425}, {1742, 427}, {1743, 426}, {1761, 223}, {1762, 224}, {1763, 460},
    {1764, 273}, {1765, 423}, {1800, 254}, {1801, 253}, {1802, 244}, {1804, 250}, {1805, 256},
    {1806, 260}, {1807, 259}, {1808, 262}, {1809, 255}, {1810, 252}, {1811, 245}, {1812, 251},
    {1813, 257}, {1814, 258}, {1815, 261}, {1816, 249}, {1817, 246}, {1818, 247}, {1818, 248},
    {2245, 410}, {2246, 409}, {2247, 403}, {2248, 405}, {2249, 407}, {2250, 411}, {2255, 404},
    {2256, 406}, {2257, 408}, {2258, 412}, {2260, 1318}, {2200, 243}, {2201, 237}, {2210, 225},
    {2211, 227}, {2212, 226}, {2213, 228}, {2220, 229}, {2221, 231}, {2222, 230}, {2223, 232},
    {2230, 233}, {2231, 235}, {2232, 234}, {2233, 236}, {2240, 241}, {2241, 239}, {2242, 238},
    {2243, 240}, {2244, 242}, {1771, 1287}, {1772, 1288}, {1770, 1289}, {1774, 1291}, {1780, 263},
    {1781, 265}, {1782, 264}, {1783, 299}, {1784, 300}, {1785, 214}, {1786, 216}, {1787, 215},
    {1788, 281}, {1789, 282}, {1900, 301}, {1921, 324}, {1922, 329}, {1923, 327}, {1924, 325},
    {1925, 326}, {1926, 328}, {1902, 304}, {1901, 303}, {1904, 306}, {1905, 305}, {1906, 307},
    {1907, 308}, {1909, 302}, {2001, 1222}, {2002, 1223}, {2003, 1221}, {2010, 1215}, {2011, 1214},
    {2012, 1216}, {2014, 1218}, {2015, 1219}, {2016, 1217}, {2013, 1220}, {2050, 715}, {2051, 716},
    {2100, 1466}, {2101, 1467}, {2102, 1465}, {2300, 475}, {2301, 476}, {2302, 480}, {2303, 479},
    {2304, 478}, {2305, 477},
    {kSysLogEventEnd, 0},
};
// The table has 410 rows, 409 for events and one for the end. The check counts rows; it does not
// notice a wrong code or text id, nor an end marker placed too early.
static_assert(sizeof(kEventMessages) / sizeof(kEventMessages[0]) == kEventMessageCount + 1,
              "every event text and the end row");

// Lets the rows below be written as three numbers; the empty braces leave the name zeroed. The
// order is event, level, value form, and as all three are int32_t, swapped arguments would
// compile.
constexpr SysLogEventInfo info(int32_t event, int32_t level, int32_t valueForm) {
    return {event, {}, level, valueForm};
}

// The events' names are not known here; they stay empty.
const SysLogEventInfo kEventInfos[] = {
    // level 1, value form 0
    info(100, 1, 0), info(101, 1, 0), info(102, 1, 0), info(103, 1, 0), info(201, 1, 0),
    info(600, 1, 0), info(602, 1, 0), info(604, 1, 0), info(606, 1, 0), info(609, 1, 0),
    info(610, 1, 0), info(611, 1, 0), info(612, 1, 0), info(613, 1, 0), info(615, 1, 0),
    info(616, 1, 0), info(631, 1, 0), info(2260, 1, 0), info(2001, 1, 0), info(2002, 1, 0),
    // level 1, value form 1
    info(105, 1, 1), info(202, 1, 1), info(621, 1, 1), info(622, 1, 1),
    // level 1, value form 3
    info(10654, 1, 3),
    // level 2, value form 0
    info(200, 2, 0), info(301, 2, 0), info(400, 2, 0), info(401, 2, 0), info(402, 2, 0),
    info(403, 2, 0), info(404, 2, 0), info(405, 2, 0), info(406, 2, 0), info(601, 2, 0),
    info(605, 2, 0), info(607, 2, 0), info(614, 2, 0), info(633, 2, 0), info(634, 2, 0),
    info(635, 2, 0), info(700, 2, 0), info(701, 2, 0), info(702, 2, 0), info(703, 2, 0),
    info(704, 2, 0), info(705, 2, 0), info(706, 2, 0), info(900, 2, 0), info(901, 2, 0),
    info(903, 2, 0), info(904, 2, 0), info(905, 2, 0), info(906, 2, 0), info(911, 2, 0),
    info(1703, 2, 0), info(1772, 2, 0), info(1770, 2, 0), info(2014, 2, 0), info(2015, 2, 0),
    info(2016, 2, 0), info(2013, 2, 0), info(2100, 2, 0), info(2101, 2, 0), info(2102, 2, 0),
    // level 2, value form 1
    info(104, 2, 1), info(214, 2, 1), info(300, 2, 1), info(603, 2, 1), info(608, 2, 1),
    info(630, 2, 1), info(632, 2, 1), info(902, 2, 1), info(907, 2, 1), info(908, 2, 1),
    info(1771, 2, 1), info(2050, 2, 1),
    // level 2, value form 3
    info(1774, 2, 3), info(2010, 2, 3), info(2011, 2, 3), info(2012, 2, 3),
    // level 3, value form 0
    info(210, 3, 0), info(211, 3, 0), info(212, 3, 0), info(213, 3, 0), info(305, 3, 0),
    info(307, 3, 0), info(309, 3, 0), info(310, 3, 0), info(315, 3, 0), info(316, 3, 0),
    info(312, 3, 0), info(641, 3, 0), info(643, 3, 0), info(644, 3, 0), info(650, 3, 0),
    info(651, 3, 0), info(660, 3, 0), info(661, 3, 0), info(910, 3, 0), info(920, 3, 0),
    info(921, 3, 0), info(922, 3, 0), info(923, 3, 0), info(924, 3, 0), info(925, 3, 0),
    info(926, 3, 0), info(927, 3, 0), info(928, 3, 0), info(930, 3, 0), info(929, 3, 0),
    info(1533, 3, 0), info(1534, 3, 0), info(1535, 3, 0), info(1700, 3, 0), info(1701, 3, 0),
    // level 3, value form 1
    info(304, 3, 1), info(306, 3, 1), info(308, 3, 1), info(311, 3, 1), info(314, 3, 1),
    info(620, 3, 1), info(642, 3, 1), info(652, 3, 1), info(800, 3, 1), info(1702, 3, 1),
    // level 3, value form 3
    info(1017, 3, 3), info(2003, 3, 3),
    // level 4, value form 0
    info(1000, 4, 0), info(1001, 4, 0), info(1002, 4, 0), info(1006, 4, 0), info(1019, 4, 0),
    info(1020, 4, 0), info(1021, 4, 0), info(1022, 4, 0), info(1023, 4, 0), info(1025, 4, 0),
    info(1014, 4, 0), info(1015, 4, 0), info(1016, 4, 0), info(1040, 4, 0), info(1042, 4, 0),
    info(1032, 4, 0), info(1033, 4, 0), info(1026, 4, 0), info(1027, 4, 0), info(1028, 4, 0),
    info(1029, 4, 0), info(1030, 4, 0), info(1031, 4, 0), info(1070, 4, 0), info(1071, 4, 0),
    info(1072, 4, 0), info(1073, 4, 0), info(1100, 4, 0), info(1102, 4, 0), info(1103, 4, 0),
    info(1200, 4, 0), info(1202, 4, 0), info(1203, 4, 0), info(1710, 4, 0), info(1711, 4, 0),
    info(1712, 4, 0), info(1713, 4, 0), info(1714, 4, 0), info(1720, 4, 0), info(1300, 4, 0),
    info(1500, 4, 0), info(1525, 4, 0), info(1752, 4, 0), info(1753, 4, 0), info(1754, 4, 0),
    info(1755, 4, 0), info(1523, 4, 0), info(1524, 4, 0), info(1528, 4, 0), info(1529, 4, 0),
    info(1530, 4, 0), info(1531, 4, 0), info(1532, 4, 0), info(1536, 4, 0), info(1537, 4, 0),
    info(1538, 4, 0), info(1539, 4, 0), info(1540, 4, 0), info(1541, 4, 0), info(1542, 4, 0),
    info(1543, 4, 0), info(1544, 4, 0), info(1545, 4, 0), info(1035, 4, 0), info(1036, 4, 0),
    info(1614, 4, 0), info(1615, 4, 0), info(1616, 4, 0), info(1617, 4, 0), info(1618, 4, 0),
    info(1624, 4, 0), info(1625, 4, 0), info(1626, 4, 0), info(1627, 4, 0), info(1628, 4, 0),
    info(1634, 4, 0), info(1635, 4, 0), info(1695, 4, 0), info(1696, 4, 0), info(1697, 4, 0),
    info(1637, 4, 0), info(1638, 4, 0), info(1640, 4, 0), info(1641, 4, 0), info(1642, 4, 0),
    info(1650, 4, 0), info(1649, 4, 0), info(1651, 4, 0), info(1652, 4, 0), info(1653, 4, 0),
    info(1654, 4, 0), info(1655, 4, 0), info(1663, 4, 0), info(1664, 4, 0), info(1656, 4, 0),
    info(1657, 4, 0), info(1658, 4, 0), info(1659, 4, 0), info(1660, 4, 0), info(1661, 4, 0),
    info(1662, 4, 0), info(1670, 4, 0), info(1672, 4, 0), info(1673, 4, 0), info(1674, 4, 0),
    info(1676, 4, 0), info(1675, 4, 0), info(1677, 4, 0), info(1678, 4, 0), info(1679, 4, 0),
    info(1665, 4, 0), info(1666, 4, 0), info(1667, 4, 0), info(1680, 4, 0), info(1681, 4, 0),
    info(1686, 4, 0), info(1735, 4, 0), info(1736, 4, 0), info(1737, 4, 0), info(1738, 4, 0),
    info(1739, 4, 0), info(1740, 4, 0), info(1741, 4, 0), info(1742, 4, 0), info(1743, 4, 0),
    info(1780, 4, 0), info(1781, 4, 0), info(1782, 4, 0), info(1783, 4, 0), info(1784, 4, 0),
    info(1785, 4, 0), info(1786, 4, 0), info(1787, 4, 0), info(1901, 4, 0), info(1904, 4, 0),
    info(1905, 4, 0), info(2300, 4, 0), info(2301, 4, 0), info(2302, 4, 0), info(2304, 4, 0),
    info(2305, 4, 0),
    // level 4, value form 1
    info(1004, 4, 1), info(1005, 4, 1), info(1007, 4, 1), info(1010, 4, 1), info(1011, 4, 1),
    info(1012, 4, 1), info(1039, 4, 1), info(1013, 4, 1), info(1101, 4, 1), info(1201, 4, 1),
    info(1721, 4, 1), info(1722, 4, 1), info(1723, 4, 1), info(1726, 4, 1), info(1727, 4, 1),
    info(1301, 4, 1), info(1302, 4, 1), info(1303, 4, 1), info(1304, 4, 1), info(1400, 4, 1),
    info(1401, 4, 1), info(1501, 4, 1), info(1502, 4, 1), info(1503, 4, 1), info(1504, 4, 1),
    info(1505, 4, 1), info(1506, 4, 1), info(1526, 4, 1), info(1527, 4, 1), info(1744, 4, 1),
    info(1745, 4, 1), info(1747, 4, 1), info(1748, 4, 1), info(1749, 4, 1), info(1751, 4, 1),
    info(1750, 4, 1), info(1600, 4, 1), info(1601, 4, 1), info(1602, 4, 1), info(1603, 4, 1),
    info(1610, 4, 1), info(1613, 4, 1), info(1620, 4, 1), info(1623, 4, 1), info(1630, 4, 1),
    info(1633, 4, 1), info(1644, 4, 1), info(1645, 4, 1), info(1671, 4, 1), info(1682, 4, 1),
    info(2255, 4, 1), info(2256, 4, 1), info(2257, 4, 1), info(1788, 4, 1), info(1924, 4, 1),
    info(1925, 4, 1), info(1926, 4, 1),
    // level 4, value form 2
    info(1643, 4, 2),
    // level 4, value form 3
    info(1041, 4, 3), info(1611, 4, 3), info(1612, 4, 3), info(1621, 4, 3), info(1622, 4, 3),
    info(1631, 4, 3), info(1632, 4, 3), info(1683, 4, 3), info(1684, 4, 3), info(1685, 4, 3),
    info(1688, 4, 3), info(1687, 4, 3), info(1689, 4, 3), info(1761, 4, 3), info(1762, 4, 3),
    info(1763, 4, 3), info(1764, 4, 3), info(1765, 4, 3), info(1800, 4, 3), info(1801, 4, 3),
    info(1802, 4, 3), info(1804, 4, 3), info(1805, 4, 3), info(1806, 4, 3), info(1807, 4, 3),
    info(1808, 4, 3), info(1809, 4, 3), info(1810, 4, 3), info(1811, 4, 3), info(1812, 4, 3),
    info(1813, 4, 3), info(1814, 4, 3), info(1815, 4, 3), info(1816, 4, 3), info(1817, 4, 3),
    info(1818, 4, 3), info(1818, 4, 3), info(2245, 4, 3), info(2246, 4, 3), info(2247, 4, 3),
    info(2248, 4, 3), info(2249, 4, 3), info(2250, 4, 3), info(2258, 4, 3), info(2200, 4, 3),
    info(2201, 4, 3), info(2210, 4, 3), info(2211, 4, 3), info(2212, 4, 3), info(2213, 4, 3),
    info(2220, 4, 3), info(2221, 4, 3), info(2222, 4, 3), info(2223, 4, 3), info(2230, 4, 3),
    info(2231, 4, 3), info(2232, 4, 3), info(2233, 4, 3), info(2240, 4, 3), info(2241, 4, 3),
    info(2242, 4, 3), info(2243, 4, 3), info(2244, 4, 3), info(1789, 4, 3), info(1900, 4, 3),
    info(1921, 4, 3), info(1922, 4, 3), info(1923, 4, 3), info(1902, 4, 3), info(1906, 4, 3),
    info(1907, 4, 3), info(1909, 4, 3), info(2303, 4, 3),
    // level 4, value form 4
    info(1043, 4, 4), info(1648, 4, 4),
    // level 5, value form 1
    info(10003, 5, 1), info(10006, 5, 1), info(10500, 5, 1), info(10503, 5, 1), info(10504, 5, 1),
    info(10800, 5, 1),
    // level 6, value form 0
    info(10105, 6, 0), info(10108, 6, 0), info(10110, 6, 0), info(10111, 6, 0), info(10403, 6, 0),
    info(1927, 6, 0), info(12118, 6, 0), info(12119, 6, 0), info(12120, 6, 0), info(12124, 6, 0),
    info(12131, 6, 0), info(12136, 6, 0), info(2051, 6, 0),
    // level 6, value form 1
    info(10104, 6, 1), info(10107, 6, 1), info(12130, 6, 1), info(12137, 6, 1), info(12100, 6, 1),
    // level 7, value form 0
    info(10000, 7, 0), info(10001, 7, 0), info(10002, 7, 0), info(10005, 7, 0), info(10007, 7, 0),
    info(10100, 7, 0), info(10101, 7, 0), info(10109, 7, 0), info(10112, 7, 0), info(10200, 7, 0),
    info(10210, 7, 0), info(10211, 7, 0), info(10300, 7, 0), info(10305, 7, 0), info(10306, 7, 0),
    info(10308, 7, 0), info(10309, 7, 0), info(10310, 7, 0), info(10311, 7, 0), info(10401, 7, 0),
    info(10402, 7, 0), info(10404, 7, 0), info(10405, 7, 0), info(10501, 7, 0), info(10502, 7, 0),
    info(10603, 7, 0), info(10604, 7, 0), info(10801, 7, 0), info(10802, 7, 0), info(10912, 7, 0),
    info(10913, 7, 0), info(10914, 7, 0), info(10904, 7, 0), info(10907, 7, 0), info(10908, 7, 0),
    info(11700, 7, 0), info(11701, 7, 0), info(11702, 7, 0), info(11703, 7, 0), info(11704, 7, 0),
    info(11003, 7, 0), info(11016, 7, 0), info(11020, 7, 0), info(11021, 7, 0), info(11022, 7, 0),
    info(11023, 7, 0), info(11024, 7, 0), info(11025, 7, 0), info(11026, 7, 0), info(11027, 7, 0),
    info(11028, 7, 0), info(11030, 7, 0), info(11031, 7, 0), info(12121, 7, 0), info(12106, 7, 0),
    info(12107, 7, 0), info(12108, 7, 0), info(12123, 7, 0), info(12128, 7, 0), info(12129, 7, 0),
    info(12132, 7, 0), info(12133, 7, 0), info(12134, 7, 0), info(12135, 7, 0), info(12109, 7, 0),
    info(12110, 7, 0), info(12111, 7, 0), info(12112, 7, 0), info(12113, 7, 0), info(12114, 7, 0),
    info(12115, 7, 0), info(12116, 7, 0), info(12117, 7, 0), info(12101, 7, 0), info(12102, 7, 0),
    info(12103, 7, 0), info(12104, 7, 0), info(12105, 7, 0), info(12200, 7, 0), info(12201, 7, 0),
    info(12214, 7, 0), info(12215, 7, 0), info(12216, 7, 0), info(12217, 7, 0), info(12218, 7, 0),
    info(12219, 7, 0), info(20001, 7, 0), info(20002, 7, 0), info(20003, 7, 0), info(20004, 7, 0),
    info(20012, 7, 0), info(20014, 7, 0),
    // level 7, value form 1
    info(10103, 7, 1), info(10106, 7, 1), info(10400, 7, 1), info(10653, 7, 1), info(10909, 7, 1),
    info(11002, 7, 1), info(11000, 7, 1), info(11001, 7, 1), info(11018, 7, 1), info(11010, 7, 1),
    info(11011, 7, 1), info(11012, 7, 1), info(11014, 7, 1), info(11015, 7, 1), info(11029, 7, 1),
    info(12202, 7, 1), info(12203, 7, 1), info(12204, 7, 1), info(12205, 7, 1), info(12206, 7, 1),
    info(12207, 7, 1), info(12208, 7, 1), info(12209, 7, 1), info(12210, 7, 1), info(12211, 7, 1),
    info(12212, 7, 1), info(12213, 7, 1), info(20000, 7, 1), info(20007, 7, 1), info(20013, 7, 1),
    // level 7, value form 2
    info(10102, 7, 2), info(10201, 7, 2), info(10212, 7, 2), info(10301, 7, 2), info(10302, 7, 2),
    info(10304, 7, 2), info(10902, 7, 2), info(10905, 7, 2),
    // level 7, value form 3
    info(10910, 7, 3), info(10911, 7, 3), info(12122, 7, 3),
    info(kSysLogEventEnd, 0, 0),
};
// 559 descriptions and the end row make 560. The two tables cover different sets of codes: 214,
// for example, is described here but has no row in the message table, so the one count says
// nothing about the other.
static_assert(sizeof(kEventInfos) / sizeof(kEventInfos[0]) == kEventInfoCount + 1,
              "every event description and the end row");

// Counts up to the first end marker, which gives 559 here. There is no bound but that marker, so
// the last row must stay; an event row placed behind it would never be found.
int32_t countEventInfos() {
    int32_t count = 0;
    while (kEventInfos[count].event != kSysLogEventEnd)
        ++count;
    return count;
}

// Tool events whose entries name the tool kind, by text id.
struct ToolEventRange {
    // Both ends belong to the range.
    int32_t first, last;
    uint16_t textId;
};

constexpr uint16_t kAreaText = 41, kMatchText = 1174, kBlemishText = 89, kSortText = 1535;

// The ranges do not overlap, so their order has no effect on the result. The gaps count: 1507 to
// 1522, 1724, 1725 and 1746 belong to no range, and an event there gets no tool text.
constexpr ToolEventRange kToolEventRanges[] = {
    {1300, 1304, kAreaText},    {1400, 1401, kAreaText},    {1500, 1506, kMatchText},
    {1523, 1527, kMatchText},   {1720, 1723, kBlemishText}, {1726, 1727, kBlemishText},
    {1744, 1745, kSortText},    {1747, 1755, kSortText},
};

// Goes through the ranges and gives the text id of the first that holds the code: 1502 lies in
// 1500 to 1506 and gives 1174, 1746 falls between two ranges and gives -1.
int32_t toolTextId(int32_t event) {
    for (const ToolEventRange& range : kToolEventRanges)
        if (event >= range.first && event <= range.last)
            return range.textId;
    // The return type is int32_t rather than uint16_t so that -1 stays apart from each possible
    // text id.
    return -1;
}

// The entry's name rule: at most 32 units, zeros after a shorter text.
void copyName(char16_t* name, const char16_t* text) {
    // Shared by both loops: the second goes on where the first stopped, so each unit of the name
    // is written exactly once.
    int32_t i = 0;
    // The bound is tested before text[i] is read, so a text that fills its 32 units without a
    // closing zero is not read past its end. A longer text is cut after 32 units.
    for (; i < kSystemLogNameUnits && text[i] != 0; ++i)
        name[i] = text[i];
    // A text of 4 units is followed by 28 zeros; one of 32 or more gets none, so a reader of the
    // name cannot count on a terminator.
    for (; i < kSystemLogNameUnits; ++i)
        name[i] = 0;
}

// Bytes 80 to 95 of a first-version entry hold the four words of 84 to 99.
constexpr int32_t kV1WordsOffset = 80, kWordsOffset = 84, kWordsBytes = 16;

} // namespace

// Looks for the event's text id from the top of the table. 1818 has two rows, 247 and 248, and
// gives 247. The codes are not in ascending order (316 stands before 312), so a binary search
// would miss rows.
int32_t SysLogEventToMessage(int32_t event) {
    // Stops at the end row before comparing it, so asking for kSysLogEventEnd itself gives -1 and
    // not the 0 stored there.
    for (const SysLogEventMessage* row = kEventMessages; row->event != kSysLogEventEnd; ++row)
        if (row->event == event)
            return row->textId;
    // -1 says there is no row. A 0 is a different answer: 10405 and 10653 are listed with text id
    // 0.
    return -1;
}

// The row stays the table's: the pointer is to constant static data, so it holds for the whole run
// and must not be freed. Null for a code that is not described. A code listed twice, such as 1818,
// gives its first row; its two rows are alike.
const SysLogEventInfo* FindLogEventInfo(int32_t event) {
    // Counted once, on the first call; since C++11 one thread initialises a local static while
    // others that arrive meanwhile wait for it.
    static const int32_t count = countEventInfos();
    for (int32_t i = 0; i < count; ++i)
        if (kEventInfos[i].event == event)
            return &kEventInfos[i];
    return nullptr;
}

// The levels in the table run from 1 to 7; -1 means the event is not described.
int32_t SysLogEventClass(int32_t event) {
    const SysLogEventInfo* record = FindLogEventInfo(event);
    return record ? record->level : -1;
}

// Value form 0 is a real answer, held by event 100 among others, so an event without a description
// has to give -1. A caller must compare with -1 and not test for zero.
int32_t SysLogEventValueForm(int32_t event) {
    const SysLogEventInfo* record = FindLogEventInfo(event);
    return record ? record->valueForm : -1;
}

// Known means described in kEventInfos. Such an event need not have a text: 214 is known, yet
// SysLogEventToMessage gives -1 for it.
bool IsKnownSysLogEvent(int32_t event) { return FindLogEventInfo(event) != nullptr; }

// Writes the tool kind's text over the name for events in a tool range and leaves the name as it
// is for others. True means only that name was not null, not that a text was written, so the
// caller has to put something valid in name beforehand. The buffer needs room for 32 units, as
// copyName fills them all.
bool SysLogToolTypeText(int32_t event, char16_t* name) {
    if (!name)
        return false;
    const int32_t textId = toolTextId(event);
    // The test for -1 comes before the cast, which would turn -1 into 65535, a possible text id.
    const char16_t* text = textId >= 0 ? LookupSidText(static_cast<uint16_t>(textId)) : nullptr;
    // Null for an event outside the tool ranges; the name then stays as the caller had it.
    if (text)
        copyName(name, text);
    return true;
}

// Converts one entry; out and v1 may be the same entry. False for a null pointer or an event
// without a description, and in both cases out is left untouched. Otherwise the whole entry is
// written, and the steps rely on their order: old bytes set aside, entry copied, name set, words
// moved.
bool GetLogEntryFromV1(SystemLogEntry* out, const SystemLogEntry* v1) {
    if (!out || !v1)
        return false;
    // Taken aside first: the log reader converts each entry in place.
    const SystemLogEntry source = *v1;
    const int32_t event = static_cast<int32_t>(SystemLogEntryEvent(source));
    // Looked up before anything is written, since the value form decides how the name is made;
    // without it the entry cannot be converted.
    const SysLogEventInfo* record = FindLogEventInfo(event);
    if (!record)
        return false;
    // Starting from the source bytes, another entry ends as an in-place
    // conversion does: time stamp, word, event and value stay where they are.
    *out = source;
    // Not initialised here: SystemLogEntryName fills it, and that name is what remains when no
    // branch below replaces it.
    char16_t name[kSystemLogNameUnits];
    SystemLogEntryName(*out, name);
    // For the first three forms the name changes only if the code lies in a tool range, as 1301
    // does and 100 does not.
    switch (record->valueForm) {
    case kSysLogNoValue:
    case kSysLogInteger:
    case kSysLogOneDecimal:
        SysLogToolTypeText(event, name);
        break;
    // For a text event the text of the old entry becomes the name, in place of the one it had.
    case kSysLogText: {
        char16_t text[kSystemLogNameUnits];
        SystemLogEntryV1Text(source, text);
        // Goes through copyName so that units behind the end of the text become zeros and nothing
        // of the old name is left over.
        copyName(name, text);
        break;
    }
    // A form outside the four above is reported with its number, and the entry still gets
    // converted, with the name it had.
    default:
        std::printf("GetLogEntryFromV1: bad data format %d\n", static_cast<int>(record->valueForm));
        break;
    }
    SetSystemLogEntryName(*out, name);
    // Moves 16 bytes four places up. The old range 80 to 95 and the new 84 to 99 share 84 to 95,
    // so with out and v1 the same entry the bytes have to come from the copy: memcpy must not be
    // given overlapping ranges.
    std::memcpy(out->bytes + kWordsOffset, source.bytes + kV1WordsOffset, kWordsBytes);
    return true;
}
