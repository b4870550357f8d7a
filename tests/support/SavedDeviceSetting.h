#pragma once

// A device setting as CONFIG.CFG in a folder holds it in DevConf.xml, read
// by python's tarfile and xmllint, with the line end; "missing\n" without
// the file. The folder also takes the script and the extracted member.

#include "support/PythonOracle.h"

#include <string>

// The value the xpath expression gives in DevConf.xml.
inline std::string SavedDeviceValue(const std::string& folder, const std::string& xpath) {
    static const char* const script = R"(import io, subprocess, sys, tarfile
try:
    data = open(sys.argv[1], 'rb').read()[3072:]
except FileNotFoundError:
    print('missing')
    sys.exit(0)
archive = tarfile.open(fileobj=io.BytesIO(data), ignore_zeros=True)
open(sys.argv[2], 'wb').write(archive.extractfile('DevConf.xml').read())
print(subprocess.run(['xmllint', '--xpath', sys.argv[3], sys.argv[2]], capture_output=True,
                     text=True).stdout.strip())
)";
    return RunPython(folder + "/setting", script,
                     folder + "/CONFIG.CFG " + folder + "/DevConf.xml '" + xpath + "'");
}

inline std::string SavedDeviceSetting(const std::string& folder, const char* name) {
    return SavedDeviceValue(folder, std::string("string(//Obj[@name=\"") + name + "\"]/@val)");
}

// A setting of one node, e.g. the ChannelState of the CommandChannel.
inline std::string SavedNodeSetting(const std::string& folder, const char* node,
                                    const char* name) {
    return SavedDeviceValue(folder, std::string("string(//Node[@type=\"") + node +
                                        "\"]/Obj[@name=\"" + name + "\"]/@val)");
}
