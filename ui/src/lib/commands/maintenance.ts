import { invokeCommand } from '../invoke';

/** Every task without a status (done ones last), else the tasks of that status. */
export const listMaintenanceTasks = (status?: string) => invokeCommand('list_maintenance_tasks', { status: status ?? null });
/** Newest opened first. */
export const listMaintenanceTasksForProject = (projectId: number) =>
  invokeCommand('list_maintenance_tasks_for_project', { projectId });

/** Soonest due first, jobs without a due date last. */
export const listAnnualMaintenance = () => invokeCommand('list_annual_maintenance');

/** Open projects first, newest start first within each group; each with its task and material counts. */
export const listMaintenanceProjects = () => invokeCommand('list_maintenance_projects');

/** By name; every material without a project id, else that project's. */
export const listMaintenanceMaterials = (projectId?: number) =>
  invokeCommand('list_maintenance_materials', { projectId: projectId ?? null });
