// The exam status: asked at start (before any other start request) and again whenever the
// program is activated anew, so a Safe Exam Browser started later is noticed.

import { useLayoutEffect, useState } from 'react';
import { BUILT_IN_EXAM_STATUS, getExamStatus } from '../bridge/commands';
import { useNativeEvent } from '../bridge/useNativeEvent';
import type { ExamStatus } from '../types';

export function useExamStatus(): ExamStatus {
  const [examStatus, setExamStatus] = useState<ExamStatus>({ ...BUILT_IN_EXAM_STATUS });
  // A layout effect of the first hook the window calls: runs before every other start request.
  useLayoutEffect(() => {
    void getExamStatus().then(setExamStatus);
  }, []);
  useNativeEvent('lumora-reopen-activate', () => void getExamStatus().then(setExamStatus));
  return examStatus;
}
