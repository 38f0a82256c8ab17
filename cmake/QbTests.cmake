# Registers a GoogleTest program's tests with CTest.
#
#   qb_discover_tests(<target> [LABELS <label>...] [ENVIRONMENT <VAR=value>...]
#                     [TIMEOUT <seconds per test>])
#
# Normally each test is a CTest test of its own. With QB_TEST_BY_SUITE each
# test suite runs as one process: a sanitized test program takes about a
# third of a second to start (relocating and registering its globals),
# which over two thousand tests was half the instrumented suite's time.
# The suite's test is named "<Suite>.*" and its timeout is the per-test
# timeout times the suite's tests.
include(GoogleTest)

set(QB_SUITE_LISTER "${CMAKE_CURRENT_LIST_DIR}/QbListSuites.cmake")

function(qb_discover_tests target)
	cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
	if(NOT QB_TEST_BY_SUITE)
		set(properties)
		if(ARG_LABELS)
			list(APPEND properties LABELS "${ARG_LABELS}")
		endif()
		if(ARG_ENVIRONMENT)
			list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
		endif()
		if(ARG_TIMEOUT)
			list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
		endif()
		gtest_discover_tests(${target} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
		return()
	endif()

	# What the lister needs, written now; the program's suites are listed
	# after each build of it, and CTest reads them through the include file.
	set(prefix "${CMAKE_CURRENT_BINARY_DIR}/${target}")
	file(WRITE "${prefix}_suites_config.cmake"
		"set(WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
		"set(LABELS [==[${ARG_LABELS}]==])\n"
		"set(ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n"
		"set(TIMEOUT [==[${ARG_TIMEOUT}]==])\n")
	add_custom_command(TARGET ${target} POST_BUILD
		COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:${target}>" -D "CONFIG=${prefix}_suites_config.cmake"
			-D "OUTPUT=${prefix}_suites.cmake" -P "${QB_SUITE_LISTER}"
		BYPRODUCTS "${prefix}_suites.cmake"
		VERBATIM)
	file(WRITE "${prefix}_suites_include.cmake"
		"if(EXISTS [==[${prefix}_suites.cmake]==])\n"
		"	include([==[${prefix}_suites.cmake]==])\n"
		"else()\n"
		"	add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
		"endif()\n")
	set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${prefix}_suites_include.cmake")
endfunction()
