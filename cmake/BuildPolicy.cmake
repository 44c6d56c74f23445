# One place for the language level, warnings and sanitizers of every target.
add_library(tarnwick_policy INTERFACE)
target_compile_features(tarnwick_policy INTERFACE cxx_std_20)
target_compile_options(tarnwick_policy INTERFACE
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
    # GCC 12 reports std::optional<QString> members as "maybe uninitialized" at -O2.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
target_compile_definitions(tarnwick_policy INTERFACE
    QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER
    TARNWICK_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    TARNWICK_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    TARNWICK_VERSION_PATCH=${PROJECT_VERSION_PATCH}
    "TARNWICK_SUPPORT_EMAIL=\"${TARNWICK_SUPPORT_EMAIL}\""
    "TARNWICK_FEEDBACK_URL=\"${TARNWICK_FEEDBACK_URL}\""
    "TARNWICK_WEBSITE_URL=\"${TARNWICK_WEBSITE_URL}\"")
if(TARNWICK_WERROR)
    target_compile_options(tarnwick_policy INTERFACE -Werror)
endif()
if(TARNWICK_SANITIZE)
    target_compile_options(tarnwick_policy INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(tarnwick_policy INTERFACE -fsanitize=address,undefined)
endif()
