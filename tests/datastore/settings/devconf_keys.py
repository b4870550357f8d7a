#!/usr/bin/env python3
"""Checks a DevConf.xml with python's own XML parser, independently of the
program: the root, the two platform values, and every key of the
"DeviceSettings" node in the order the document must hold them, each of the
type it must have. Prints "ok", or the first difference and exits 1. With
--values it then prints every value as "path=value", the sensor name and
the tokens' bytes decoded."""
import sys
import xml.etree.ElementTree as ET

OUTPUTS = [f"Output{n}{field}" for n in (1, 2, 3)
           for field in ("Mode", "Function", "Width", "PatternNumber", "PatternSort", "Map",
                         "MapFunction")]
HEAD = (["InputPolarity", "ActivePullup"] + OUTPUTS +
        ["OutputNPNPNP", "InspLogMode", "FailHoldTime", "DisplayTimeout", "LanguageIndex",
         "StartupInspection", "OptimizeDisplayResponse"])
TOKEN = ["Enabled", "Length", "Rsvd1", "Rsvd2", "TokData"]
NODES = {
    "UartSettings": ["BaudRate", "DataBits", "DataParity", "StopBits"],
    "EthernetSettings": ["IpAddress", "IpMask", "IpGWAddress"],
    "IndustrialEthSettings": ["IndustrialEthMode", "IndustrialEthMap", "IndustrialEth32BitFormat",
                              "IndustrialEthStringByteLength", "IndustrialEthStringFormat",
                              "IndustrialEthEnableDetailedLogging"],
    "ImageExportChannel": ["ChannelState", "TcpPort", "ExpImgType", "ExpImgAnnEnabled"],
    "CommandChannel": ["ChannelState", "TcpPort", "FieldDelim", "EOFDelim", "StringDelim"],
    "DataExportChannel": ["ChannelState", "TcpPort", "SOFDelim", "FieldDelim", "EOFDelim"],
    "DataToExport": ["PassFailEnabled", "InspNameEnabled", "SensorResultNameEnabled",
                     "SensorResultPassFailEnabled", "SensorResultExecTimeEnabled",
                     "AreaCountEnabled", "MatchCountEnabled", "BlemishCountEnabled",
                     "SortNamesEnabled", "SortNumbersEnabled", "ToolResultEnabled",
                     "FrameNumberEnabled", "InspTimeEnabled", "AreaRangeEnabled",
                     "BlemishEdgeLenRangeEnabled", "MatchPercentEnabled",
                     "SortPercentMatchEnabled", "SortCountEnabled", "BarcodeTypeEnabled",
                     "BarcodeCountEnabled", "BarcodeDataEnabled", "BarcodeDataLengthEnabled"],
    "CustomIEMap": ["SensorNameEnabled", "SensorTypeIdEnabled", "AreaCountEnabled",
                    "AreaRangeMinEnabled", "AreaRangeMaxEnabled", "AreaToolCount",
                    "BlemishCountEnabled", "BlemishMinEdgeLengthEnabled",
                    "BlemishMaxEdgeLengthEnabled", "BlemishToolCount", "MatchCountEnabled",
                    "MatchMinPercentEnabled", "MatchMaxPercentEnabled", "MatchToolCount",
                    "SortPatternMapEnabled", "SortMinPercentEnabled", "SortMaxPercentEnabled",
                    "SortToolCount"] + [f"SortPatternCountEnabled{i}" for i in range(11)],
    "ProfinetModuleMap": ["Profinet_InspRst_Enabled", "Profinet_DevCtrl_Enabled",
                          "Profinet_MarqCtrl_Enabled", "Profinet_CCReq_Enabled",
                          "Profinet_CCResp_Enabled", "Profinet_SenOut_Enabled",
                          "Profinet_MarqMultiEnabled", "Profinet_MARQCTRL_StringSize",
                          "Profinet_CCReq_StringSize", "Profinet_CCResp_StringSize",
                          "Profinet_SenOut_ModuleSize"],
}
TAIL = ["ExportTimeout", "TriggerMode", "InternalTriggerPeriod", "InternalStrobeMode",
        "ExternalStrobeMode", "SameCodeTimeout"]


def fail(message):
    print(message)
    sys.exit(1)


def key(element):
    """The name of a value, the type of a container (a token: its name)."""
    if element.tag == "Obj":
        return element.get("name")
    return element.get("name") if element.get("type") == "CommToolToken" else element.get("type")


def check_int(value, where):
    if value.get("type") != "i32" or not value.get("val").lstrip("-").isdigit():
        fail(f"{where} is not an i32 value: {value.attrib}")


def check_token(node, where):
    if node.get("type") != "CommToolToken":
        fail(f"{where} is not a token")
    values = {c.get("name"): c for c in node}
    if [c.get("name") for c in node] != TOKEN:
        fail(f"{where}: {[c.get('name') for c in node]}")
    for name in TOKEN[:-1]:
        check_int(values[name], f"{where}/{name}")
    data = values["TokData"]
    if data.get("type") != "i8ary" or len(data.get("val")) != 2 * int(values["Length"].get("val")):
        fail(f"{where}: TokData does not hold Length bytes")


def check(path):
    """The document's DeviceSettings node, once every check passed."""
    root = ET.parse(path).getroot()
    if root.tag != "TarvekVisionSensor":
        fail("root " + root.tag)
    top = list(root)
    if [(e.tag, key(e)) for e in top] != [("Obj", "Platform"), ("Obj", "FWVersion"),
                                           ("Node", "DeviceSettings")]:
        fail("top level " + str([key(e) for e in top]))
    if top[0].get("val") != "Quelo Maxo" or top[1].get("val") != "2.2.0":
        fail("platform values")
    settings = top[2]
    children = list(settings)
    names = [key(c) for c in children]
    expected = ["DevConfigVersion", "SensorName"] + HEAD + list(NODES) + TAIL
    if names != expected:
        fail(f"DeviceSettings: {names}")
    if children[0].get("type") != "str" or children[0].get("val") != "1.0.2":
        fail("DevConfigVersion")
    if children[1].get("type") != "wstr":
        fail("SensorName type")
    for child in children[2:]:
        name = key(child)
        if child.tag == "Obj":
            check_int(child, name)
            continue
        sub = [key(c) for c in child]
        if sub != NODES[name]:
            fail(f"{name}: {sub} instead of {NODES[name]}")
        for value in child:
            if value.tag == "Node":
                check_token(value, f"{name}/{key(value)}")
            else:
                check_int(value, f"{name}/{key(value)}")
    print("ok")
    return settings


def dump(node, path):
    for child in node:
        where = path + key(child)
        if child.tag == "Node":
            dump(child, where + "/")
        elif child.get("type") == "wstr":
            print(where + "=" + bytes.fromhex(child.get("val")).decode("utf-16-be"))
        elif child.get("type") == "i8ary":
            print(where + "=" + repr(bytes.fromhex(child.get("val"))))
        else:
            print(where + "=" + child.get("val"))


if __name__ == "__main__":
    settings = check(sys.argv[1])
    if "--values" in sys.argv:
        dump(settings, "")
