# Run after a test program is built: lists its suites and writes a CTest
# file with one test per suite (see QbTests.cmake).
#   -D PROGRAM=<test program> -D CONFIG=<its settings> -D OUTPUT=<file>
include("${CONFIG}")
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
	WORKING_DIRECTORY "${WORKDIR}"
	OUTPUT_VARIABLE listing
	ERROR_VARIABLE errors
	RESULT_VARIABLE result
	TIMEOUT 60)
if(NOT result EQUAL 0)
	message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# A parameterised test's line ends in "# GetParam() = ...", which can hold
# anything; names themselves hold no list or bracket characters.
string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(suites)
foreach(line IN LISTS lines)
	string(STRIP "${line}" name)
	if(name STREQUAL "")
		continue()
	endif()
	if(line MATCHES "^[^ ]" AND name MATCHES "\\.$")
		string(REGEX REPLACE "\\.$" "" suite "${name}")
		list(APPEND suites "${suite}")
		set(count_${suite} 0)
	elseif(DEFINED suite)
		math(EXPR count_${suite} "${count_${suite}} + 1")
	endif()
endforeach()

set(content "")
foreach(suite IN LISTS suites)
	set(test "${suite}.*")
	set(properties "WORKING_DIRECTORY [==[${WORKDIR}]==] SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
	if(NOT ENVIRONMENT STREQUAL "")
		string(APPEND properties " ENVIRONMENT [==[${ENVIRONMENT}]==]")
	endif()
	if(NOT LABELS STREQUAL "")
		string(APPEND properties " LABELS [==[${LABELS}]==]")
	endif()
	if(NOT TIMEOUT STREQUAL "")
		math(EXPR seconds "${TIMEOUT} * ${count_${suite}}")
		string(APPEND properties " TIMEOUT ${seconds}")
	endif()
	string(APPEND content
		"add_test([==[${test}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${test}]==])\n"
		"set_tests_properties([==[${test}]==] PROPERTIES ${properties})\n")
endforeach()
file(WRITE "${OUTPUT}" "${content}")
