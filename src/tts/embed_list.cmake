# Writes the pronunciation list into a C++ source as one raw string literal.
file(READ "${IN}" content)
string(FIND "${content}" ")lumora_list\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "pronunciation list holds the literal's end marker")
endif()
file(WRITE "${OUT}" "// Generated from pronunciations.tsv; edit that file.\n#include \"tts/piper_phonetics.h\"\n\nnamespace lumora::tts {\n\nstd::string_view pronunciation_list_text() {\n  static constexpr char kList[] = R\"lumora_list(${content})lumora_list\";\n  return std::string_view(kList, sizeof kList - 1);\n}\n\n}  // namespace lumora::tts\n")
