# Runs drelko-cli (under the cross build's emulator, if any) and compares what it prints with
# what the Linux build prints, byte for byte: a deal's snapshot, a daily seed, and a season read
# from a calendar file in a folder named beyond ASCII.
#   cmake -DCLI=... -DEMULATOR=a|b|c -DSOURCE=<tests/portability> -DWORK=<folder> -P cli_contract.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")

function(run_cli out_var)
    execute_process(COMMAND ${emulator} ${CLI} ${ARGN}
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "drelko-cli ${ARGN}: exit ${status}\n${err}")
    endif()
    set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

function(expect_equal name actual expected)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "${name}: got\n[${actual}]\nexpected\n[${expected}]")
    endif()
    message(STATUS "${name}: as on Linux")
endfunction()

run_cli(deal deal klondike1 4)
file(READ ${SOURCE}/deal_klondike1_4.json expected_deal)
expect_equal("deal klondike1 4" "${deal}" "${expected_deal}")

run_cli(daily daily 2026-12-18)
expect_equal("daily 2026-12-18" "${daily}" "{\"date\":\"2026-12-18\",\"seed\":3385548774}\n")

# "čé季節" and "Kalender-Ω": no single ANSI code page holds them all.
set(folder "${WORK}/drelko-čé季節")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${SOURCE}/../../portal/sample-data/seasons.json "${folder}/Kalender-Ω.json")
run_cli(season season 2026-12-18 --calendar "${folder}/Kalender-Ω.json")
set(expected_start "{\"season\":{\"id\":\"midwinter\",\"name\":\"Midwinter\",")
string(LENGTH "${expected_start}" start_length)
string(SUBSTRING "${season}" 0 ${start_length} season_start)
expect_equal("season from a calendar named beyond ASCII" "${season_start}" "${expected_start}")
file(REMOVE_RECURSE ${WORK})
